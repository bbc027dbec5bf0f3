/*
 * Turns queued mouse events into driver units and a button mask, with every move and range change
 * ending in Clamp so that the position stays inside the current ranges.
 */
#include "pc/private/mouse_state.h"

#include <algorithm>

namespace pc {

void MouseState::Reset() {
  minX_ = 0;
  maxX_ = 1023;
  minY_ = 0;
  maxY_ = 767;
  x_ = 0;
  y_ = 0;
  scale_ = {};
}

void MouseState::SetPointerScale(const PointerScale& scale) {
  scale_ = scale;
  // At least 1, so that ToUnits never divides by zero.
  scale_.pixels = std::max(scale.pixels, 1);
  scale_.units = std::max(scale.units, 1);
}

// Rounded down, also left of the origin, so that a unit's pixels are one run without a seam.
int MouseState::ToUnits(int pixel, int origin) const {
  const long long scaled = static_cast<long long>(pixel - origin) * scale_.units;
  long long u = scaled / scale_.pixels;
  // Division truncates toward zero, so a negative remainder steps down: with 2 units per 3 pixels,
  // one pixel left of the origin gives -2 / 3 = 0, then -1.
  if (scaled % scale_.pixels != 0 && scaled < 0) --u;
  return static_cast<int>(std::clamp<long long>(u, -1, 1 << 20));
}

void MouseState::SetXRange(int a, int b) {
  // The bounds may come in either order; std::clamp needs the lower one first.
  minX_ = std::min(a, b);
  maxX_ = std::max(a, b);
  Clamp();
}

void MouseState::SetYRange(int a, int b) {
  minY_ = std::min(a, b);
  maxY_ = std::max(a, b);
  Clamp();
}

void MouseState::Clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

void MouseState::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::MouseMove:
      x_ += e.x;
      y_ += e.y;
      Clamp();
      break;
    case InputEvent::Kind::MouseTo:
      x_ = e.x;
      y_ = e.y;
      Clamp();
      break;
    case InputEvent::Kind::PointAt:
      x_ = ToUnits(e.x, scale_.originX);
      y_ = ToUnits(e.y, scale_.originY);
      Clamp();
      break;
    case InputEvent::Kind::Buttons:
      buttons_ = e.buttons & 3u;
      break;
    default:
      break;
  }
}

}  // namespace pc
