#pragma once
// Who has the mouse: the program (pointer hidden, every motion and button goes to the driver)
// or the desktop (pointer free, nothing goes to the program).
//
// The window takes the mouse when it gains focus and gives it back when it loses focus or the
// user presses Ctrl+F10; a click into the window takes it again. Such a capturing click is the
// user reaching for the window, not for the program: neither its press nor its release is passed
// on. Nor is a press that lands right after the window gained focus (a window manager hands the
// click that focused a window on to it).
//
// All this only for a program that uses the mouse, which it shows by resetting the driver; until
// then the pointer stays the desktop's (a viewer that reads only keys never takes it).
#include <cstdint>

#include "hosts/window/frame_layout.h"
#include "pc/input_queue.h"

namespace pc {

class MouseCapture {
 public:
  // How long after gaining focus a press still counts as the click that gave the focus.
  static constexpr std::uint32_t kFocusClickMs = 250;

  bool captured() const { return captured_; }
  bool inUse() const { return inUse_; }

  // The program reset the mouse driver: from now on the mouse is taken as above, at once when
  // the window has the focus.
  void ProgramUsesMouse(std::uint32_t nowMs);

  void FocusGained(std::uint32_t nowMs);
  void FocusLost(InputQueue& out) {
    focused_ = false;
    Release(out);
  }
  void ReleaseKey(InputQueue& out) { Release(out); }

  // `button` is 0 for left, 1 for right.
  void ButtonDown(int button, std::uint32_t nowMs, InputQueue& out);
  void ButtonUp(int button, InputQueue& out);
  // Relative pointer motion in window pixels, the screen being shown at `scale`.
  void Motion(int dx, int dy, double scale, InputQueue& out);

 private:
  void Release(InputQueue& out);

  bool inUse_ = false;
  bool focused_ = false;
  bool captured_ = false;
  bool focusClickPending_ = false;
  std::uint32_t focusGainedMs_ = 0;
  std::uint8_t buttons_ = 0;     // as the program last saw them
  std::uint8_t swallowed_ = 0;   // buttons whose release is not passed on
  MotionScaler scaler_;
};

}  // namespace pc
