#pragma once
// What changed on the screen since it was last shown, as a few rectangles, so that a frame
// converts and sends only those.
#include <cstddef>
#include <memory>
#include <vector>

#include "pc/screen.h"

namespace pc {

class ChangedArea {
 public:
  // More rectangles than this are merged: each costs the window system a request.
  static constexpr std::size_t kMaxRects = 8;
  // Changes in one row closer than this are one span: a request costs more than the pixels.
  static constexpr int kJoinGap = 64;

  ChangedArea();

  // Takes the whole of `screen` as shown and changed (a new window, a new size).
  void ShowAll(const Screen& screen);
  // Compares the `drawn` area of `screen` with what was shown and takes in what differs; the
  // shown copy is brought up to date with it. Before anything was shown, all of it differs.
  void Take(const Screen& screen, const PixelRect& drawn);

  bool Empty() const { return rects_.empty(); }
  const std::vector<PixelRect>& Rects() const { return rects_; }
  void Clear() { rects_.clear(); }
  // The pixels as of the last Take or ShowAll (never before the first): what the window shows
  // once the rectangles are sent.
  const Screen& Shown() const { return *shown_; }

 private:
  void Add(const PixelRect& span);

  // Made by the first ShowAll or Take, as a copy: a start that paints its first frame from the
  // screen itself touches these pages only after that frame.
  std::unique_ptr<Screen> shown_;
  std::vector<PixelRect> rects_;
};

}  // namespace pc
