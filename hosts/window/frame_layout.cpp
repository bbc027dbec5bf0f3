/*
 * Places the screen in an output area and turns pointer motion into whole units. FitScreen does
 * the fitting, and InitialWindowSize reuses it on small desktops without the centring.
 * MotionScaler keeps remainders between calls, so each result depends on earlier motion.
 */
#include "hosts/window/frame_layout.h"

#include <algorithm>
#include <cmath>

#include "pc/screen.h"

namespace pc {

ViewRect FitScreen(int outW, int outH) {
  ViewRect r;
  if (outW <= 0 || outH <= 0) return r;
  // 1920 x 1080 gives 1, so 1024 x 768 at (448, 156); 800 x 500 gives 0 and ends as 666 x 500.
  const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
  if (whole >= 1) {
    r.w = kScreenWidth * whole;
    r.h = kScreenHeight * whole;
  } else if (static_cast<long>(outW) * kScreenHeight <= static_cast<long>(outH) * kScreenWidth) {
    r.w = outW;
    r.h = std::max(1, static_cast<int>(static_cast<long>(outW) * kScreenHeight / kScreenWidth));
  } else {
    r.h = outH;
    r.w = std::max(1, static_cast<int>(static_cast<long>(outH) * kScreenWidth / kScreenHeight));
  }
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

ViewRect InitialWindowSize(int deskW, int deskH) {
  if (deskW >= kScreenWidth && deskH >= kScreenHeight) return {0, 0, kScreenWidth, kScreenHeight};
  ViewRect r = FitScreen(deskW, deskH);
  r.x = r.y = 0;
  return r;
}

MotionScaler::Units MotionScaler::Scale(int dx, int dy, double scale) {
  // Written negated so that NaN falls back to 1 too.
  if (!(scale > 0)) scale = 1;
  restX_ += dx / scale;
  restY_ += dy / scale;
  // A hair of slack so that thirds and the like add up to whole units again.
  const double ux = std::trunc(restX_ + std::copysign(1e-9, restX_));
  const double uy = std::trunc(restY_ + std::copysign(1e-9, restY_));
  // At scale 3, motions of 1 yield 0, 0, then 1.
  restX_ -= ux;
  restY_ -= uy;
  return {static_cast<int>(ux), static_cast<int>(uy)};
}

}  // namespace pc
