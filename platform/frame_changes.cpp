/*
 * Narrows the area drawn since the last call to the pixels that differ from the shown copy,
 * updating that copy row by row on the way.
 */
#include "frame_changes.h"

#include <cstring>

namespace pc {

PixelRect TakeChangedPixels(Screen& screen, Screen& shown) {
  PixelRect changed = kNoPixels;
  // The drawn area is clipped to the screen by whoever drew.
  const PixelRect drawn = screen.TakeDrawn();
  if (drawn.Empty()) return changed;
  const int x1 = drawn.x1;
  const std::size_t width = static_cast<std::size_t>(drawn.x2 - x1 + 1);
  for (int y = drawn.y1; y <= drawn.y2; ++y) {
    const std::uint8_t* now = screen.Row(y) + x1;
    std::uint8_t* was = shown.Row(y) + x1;
    if (std::memcmp(now, was, width) == 0) continue;
    // The rows are known to differ, so both searches stop inside them without a bounds check. With
    // x1 = 100 and changes in columns 103 to 105, first is 3 and last is 5.
    int first = 0, last = static_cast<int>(width) - 1;
    while (now[first] == was[first]) ++first;
    while (now[last] == was[last]) --last;
    std::memcpy(was + first, now + first, static_cast<std::size_t>(last - first + 1));
    changed.Include({x1 + first, y, x1 + last, y});
  }
  return changed;
}

}  // namespace pc
