#pragma once
// A rectangle of screen pixels with both corners included, the way the graphics library takes its
// corners: the one rectangle type of the platform and of the programs (screen boxes, the cells'
// outlines, drawn areas).

namespace pc {

// Empty when x1 > x2 or y1 > y2.
struct PixelRect {
  int x1, y1, x2, y2;

  bool Empty() const { return x1 > x2 || y1 > y2; }
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  // Grows to take in `r` too; the empty rectangle takes in nothing.
  void Include(const PixelRect& r) {
    if (r.x1 < x1) x1 = r.x1;
    if (r.y1 < y1) y1 = r.y1;
    if (r.x2 > x2) x2 = r.x2;
    if (r.y2 > y2) y2 = r.y2;
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace pc
