#pragma once
// Video memory of the 1024 x 768 x 256 mode: one colour index per pixel, row after row.
#include <cstdint>
#include <vector>

#include "pc/pixel_rect.h"

namespace pc {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// The empty rectangle that any Include turns into the rectangle included.
inline constexpr PixelRect kNoPixels{kScreenWidth, kScreenHeight, -1, -1};
// Every pixel of the screen.
inline constexpr PixelRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

class Screen {
 public:
  // Every way to write pixels goes through here or Fill, and is counted.
  std::uint8_t* Row(int y) {
    ++writeAccesses_;
    return pixels_.data() + y * kScreenWidth;
  }
  const std::uint8_t* Row(int y) const { return pixels_.data() + y * kScreenWidth; }
  // The whole of video memory for one drawing call that writes many rows or single pixels:
  // counted once, so that the count stays out of the call's inner loop.
  std::uint8_t* Pixels() {
    ++writeAccesses_;
    return pixels_.data();
  }
  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t Pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }

  void Fill(std::uint8_t color);

  // Drawing records the (already clipped) area it wrote, so that a host converts and shows only
  // that; the host takes the area when it presents a frame. A mark grows one rectangle: the two
  // areas below take it in only when one of them is read.
  void MarkDrawn(int x1, int y1, int x2, int y2) { marked_.Include({x1, y1, x2, y2}); }
  PixelRect Drawn() const {
    PixelRect r = drawn_;
    r.Include(marked_);
    return r;
  }
  PixelRect TakeDrawn();

  // For a host that checks that every change was marked (the scripted one does at each poll):
  // the area marked since it last took it, kept apart from the frame area above so that whoever
  // takes that one does not hide a mark; and how often the pixels were reached for writing, so
  // that a poll after which nothing could have changed costs nothing.
  PixelRect TakeUncheckedArea();
  std::uint64_t writeAccesses() const { return writeAccesses_; }

 private:
  // Takes the marks not yet taken in into both areas.
  void SettleMarks();

  // On the heap: a machine (and the screen in it) may live on a small stack.
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
  PixelRect marked_ = kNoPixels;  // marked since either area below was last read
  PixelRect drawn_ = kNoPixels;
  PixelRect unchecked_ = kNoPixels;
  std::uint64_t writeAccesses_ = 0;
};

}  // namespace pc
