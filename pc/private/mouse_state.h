#pragma once
// What the mouse driver keeps between calls: the position in driver units, always inside the last
// ranges set, and the buttons.
#include <cstdint>

#include "pc/input_queue.h"
#include "pc/mouse_driver.h"

namespace pc {

class MouseState {
 public:
  // After a reset (function 0) the ranges are the whole screen, 0..1023 x 0..767, and the
  // position is 0, 0: the first range the editor sets pulls it onto its first cell.
  void Reset();
  void SetXRange(int a, int b);
  void SetYRange(int a, int b);
  void Apply(const InputEvent& e);  // one mouse event from the queue
  void SetPointerScale(const PointerScale& scale);

  int x() const { return x_; }
  int y() const { return y_; }
  std::uint8_t buttons() const { return buttons_; }
  int minX() const { return minX_; }
  int maxX() const { return maxX_; }
  int minY() const { return minY_; }
  int maxY() const { return maxY_; }

 private:
  void Clamp();
  int ToUnits(int pixel, int origin) const;
  int x_ = 0, y_ = 0;
  int minX_ = 0, maxX_ = 1023, minY_ = 0, maxY_ = 767;
  std::uint8_t buttons_ = 0;
  PointerScale scale_;
};

}  // namespace pc
