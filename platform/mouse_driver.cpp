/*
 * Keeps a pointer position within settable bounds and answers the program's INT 33h calls from it.
 * Function 3 takes queued mouse events one at a time, in order with the keys around them, then
 * reports buttons and position.
 */
#include "mouse_driver.h"

#include <algorithm>

#include "machine.h"

namespace pc {

// The buttons are left alone, so one held during a reset still reads as held.
void MouseDriver::Reset() {
  minX_ = 0;
  maxX_ = 1023;
  minY_ = 0;
  maxY_ = 767;
  x_ = 0;
  y_ = 0;
}

void MouseDriver::SetXRange(int a, int b) {
  // Ordering the bounds keeps std::clamp defined, which needs low <= high.
  minX_ = std::min(a, b);
  maxX_ = std::max(a, b);
  Clamp();
}

void MouseDriver::SetYRange(int a, int b) {
  minY_ = std::min(a, b);
  maxY_ = std::max(a, b);
  Clamp();
}

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::Apply(const InputEvent& e) {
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
      buttons_ = e.buttons & 3u;
      break;
    default:
      break;
  }
}

void Int33(Registers& regs) {
  Machine& m = Current();
  MouseDriver& mouse = m.mouse();
  switch (regs.AX) {
    case 0:
      mouse.Reset();
      regs.AX = 0xFFFF;  // driver installed
      regs.BX = 2;       // two buttons
      break;
    case 3: {
      // One mouse event per poll, so that every press and release is seen by some poll.
      InputQueue& q = m.input();
      m.PollInput(InputWait::Brief);
      // A key at the head stays queued, and mouse events behind it wait until it is taken.
      if (!q.Empty() && q.Front().IsMouse()) {
        mouse.Apply(q.Front());
        q.Pop();
      }
      m.mousePolledSinceKeyCheck() = true;
      regs.BX = mouse.buttons();
      regs.CX = static_cast<std::uint16_t>(mouse.x());
      regs.DX = static_cast<std::uint16_t>(mouse.y());
      break;
    }
    case 7:
      mouse.SetXRange(regs.CX, regs.DX);  // unsigned bounds: up to 240 * 240 - 1
      break;
    case 8:
      mouse.SetYRange(regs.CX, regs.DX);
      break;
    default:
      break;
  }
}

}  // namespace pc
