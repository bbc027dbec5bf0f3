/*
 * Turns relative and absolute mouse events into a position held within settable bounds, plus a
 * two-bit button mask.
 */
#include "mouse_state.h"

#include <algorithm>

namespace pc {

void MouseState::Reset() {
  minX_ = 0;
  maxX_ = 1023;
  minY_ = 0;
  maxY_ = 767;
  x_ = 0;
  y_ = 0;
}

void MouseState::SetXRange(int a, int b) {
  minX_ = std::min(a, b);
  maxX_ = std::max(a, b);
  // Moves the pointer into the new range at once: x = 900 with 0..639 becomes 639.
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
    case InputEvent::Kind::Buttons:
      // Keeps bits 0 and 1 only: 5 is stored as 1.
      buttons_ = e.buttons & 3u;
      break;
    default:
      break;
  }
}

}  // namespace pc
