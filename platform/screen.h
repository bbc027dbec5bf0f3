#pragma once
// Video memory of the 1024 x 768 x 256 mode: one colour index per pixel, row after row.
#include <cstdint>
#include <vector>

namespace pc {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// An inclusive pixel rectangle; empty when x1 > x2.
struct PixelRect {
  int x1, y1, x2, y2;
  bool Empty() const { return x1 > x2 || y1 > y2; }
};

class Screen {
 public:
  std::uint8_t* Row(int y) { return pixels_.data() + y * kScreenWidth; }
  const std::uint8_t* Row(int y) const { return pixels_.data() + y * kScreenWidth; }
  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t Pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }

  void Fill(std::uint8_t color);

  // Drawing records the (already clipped) area it wrote, so that a host converts and shows only
  // that; the host takes the area when it presents a frame.
  void MarkDrawn(int x1, int y1, int x2, int y2) {
    if (x1 < drawn_.x1) drawn_.x1 = x1;
    if (y1 < drawn_.y1) drawn_.y1 = y1;
    if (x2 > drawn_.x2) drawn_.x2 = x2;
    if (y2 > drawn_.y2) drawn_.y2 = y2;
  }
  const PixelRect& Drawn() const { return drawn_; }
  PixelRect TakeDrawn();

 private:
  static constexpr PixelRect kNothing{kScreenWidth, kScreenHeight, -1, -1};
  // On the heap: a machine (and the screen in it) may live on a small stack.
  std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight);
  PixelRect drawn_ = kNothing;
};

}  // namespace pc
