/*
 * Collects drawing marks in one rectangle and folds them into two separate areas when either is
 * taken, so that emptying one leaves the other intact.
 */
#include "pc/screen.h"

#include <cstring>

namespace pc {

void Screen::Fill(std::uint8_t color) {
  ++writeAccesses_;
  std::memset(pixels_.data(), color, pixels_.size());
  MarkDrawn(0, 0, kScreenWidth - 1, kScreenHeight - 1);
}

void Screen::SettleMarks() {
  drawn_.Include(marked_);
  unchecked_.Include(marked_);
  // Cleared only after both areas hold the marks.
  marked_ = kNoPixels;
}

PixelRect Screen::TakeDrawn() {
  SettleMarks();
  const PixelRect r = drawn_;
  drawn_ = kNoPixels;
  return r;
}

PixelRect Screen::TakeUncheckedArea() {
  SettleMarks();
  const PixelRect r = unchecked_;
  unchecked_ = kNoPixels;
  return r;
}

}  // namespace pc
