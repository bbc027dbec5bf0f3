/*
 * Decides which pointer events reach the program's queue. Focus or a click captures the mouse once
 * the program uses it, and Release ends that. Two bit masks split the held buttons: presses the
 * program was told of and presses kept from it, so each release follows its press.
 */
#include "hosts/window/mouse_capture.h"

namespace pc {

void MouseCapture::ProgramUsesMouse(std::uint32_t nowMs) {
  if (inUse_) return;
  inUse_ = true;
  // Focus gained earlier was only recorded, so the capture happens now.
  if (focused_) FocusGained(nowMs);
}

void MouseCapture::FocusGained(std::uint32_t nowMs) {
  focused_ = true;
  if (captured_ || !inUse_) return;
  captured_ = true;
  focusClickPending_ = true;
  focusGainedMs_ = nowMs;
  scaler_.Forget();
}

void MouseCapture::Release(InputQueue& out) {
  captured_ = false;
  focusClickPending_ = false;
  // Whatever is held now is released where the program can no longer see it.
  if (buttons_ != 0) {
    buttons_ = 0;
    out.Push(InputEvent::ButtonState(0));
  }
  // A release arriving later is still dropped: its bit is in neither mask.
  swallowed_ = 0;
}

void MouseCapture::ButtonDown(int button, std::uint32_t nowMs, InputQueue& out) {
  if (!inUse_) return;
  const auto bit = static_cast<std::uint8_t>(1u << button);
  // The unsigned difference stays right when the millisecond counter wraps; only the first press
  // after focus can qualify.
  const bool focusClick = focusClickPending_ && nowMs - focusGainedMs_ <= kFocusClickMs;
  focusClickPending_ = false;
  if (!captured_ || focusClick) {
    captured_ = true;
    scaler_.Forget();
    swallowed_ |= bit;
    return;
  }
  if (buttons_ & bit) return;
  buttons_ |= bit;
  // Sends the whole state: left 1, right 2, both 3.
  out.Push(InputEvent::ButtonState(buttons_));
}

void MouseCapture::ButtonUp(int button, InputQueue& out) {
  const auto bit = static_cast<std::uint8_t>(1u << button);
  if (swallowed_ & bit) {
    swallowed_ &= static_cast<std::uint8_t>(~bit);
    return;
  }
  if (!captured_ || !(buttons_ & bit)) return;
  buttons_ &= static_cast<std::uint8_t>(~bit);
  out.Push(InputEvent::ButtonState(buttons_));
}

void MouseCapture::Motion(int dx, int dy, double scale, InputQueue& out) {
  if (!captured_) return;
  const MotionScaler::Units u = scaler_.Scale(dx, dy, scale);
  if (u.dx != 0 || u.dy != 0) out.Push(InputEvent::Move(u.dx, u.dy));
}

}  // namespace pc
