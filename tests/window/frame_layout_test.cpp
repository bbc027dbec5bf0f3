#include <gtest/gtest.h>

#include <utility>

#include "hosts/window/frame_layout.h"
#include "pc/screen.h"

namespace {

using namespace pc;

TEST(FitScreen, WholeScalesWhenTheyFitElseTheLargestFitThatKeepsTheShape) {
  struct Case {
    int w, h;
    ViewRect want;
  };
  const Case cases[] = {
      {1024, 768, {0, 0, 1024, 768}},
      {1280, 1024, {128, 128, 1024, 768}},      // room to spare, but not for scale 2
      {2048, 1536, {0, 0, 2048, 1536}},         // HiDPI output of a 1024 x 768 window
      {3840, 2160, {896, 312, 2048, 1536}},     // 4K: scale 2, as 3 is too tall
      {2047, 1536, {511, 384, 1024, 768}},      // one pixel short of scale 2
      {800, 480, {80, 0, 640, 480}},            // too small: shrunk, bars at the sides
      {512, 600, {0, 108, 512, 384}},           // too narrow: bars above and below
      {1023, 768, {0, 0, 1023, 767}},           // a pixel too narrow for scale 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitScreen(c.w, c.h), c.want) << c.w << " x " << c.h;
  }
  EXPECT_EQ(FitScreen(0, 0), ViewRect{});
}

TEST(InitialWindowSize, TheScreensOwnSizeWhenTheDesktopHoldsItElseAShrunkenOne) {
  EXPECT_EQ(InitialWindowSize(1280, 1024), (ViewRect{0, 0, 1024, 768}));
  EXPECT_EQ(InitialWindowSize(3840, 2100), (ViewRect{0, 0, 1024, 768}));
  EXPECT_EQ(InitialWindowSize(1024, 740), (ViewRect{0, 0, 986, 740}));
}

TEST(MotionScaler, OneUnitPerPixelAtScaleOneAndSlowMotionAddsUpWhenScaledUp) {
  MotionScaler s;
  auto u = s.Scale(7, -3, 1.0);
  EXPECT_EQ(u.dx, 7);
  EXPECT_EQ(u.dy, -3);
  // At scale 3 a one-pixel motion is a third of a unit: three of them make one.
  int total = 0;
  for (int i = 0; i < 9; ++i) total += s.Scale(1, 0, 3.0).dx;
  EXPECT_EQ(total, 3);
  total = 0;
  for (int i = 0; i < 9; ++i) total += s.Scale(-1, 0, 3.0).dx;
  EXPECT_EQ(total, -3);
  // Shrunk to 0.625, a pixel is 1.6 units.
  u = s.Scale(10, 1, 0.625);
  EXPECT_EQ(u.dx, 16);
  EXPECT_EQ(u.dy, 1);
  u = s.Scale(0, 1, 0.625);
  EXPECT_EQ(u.dy, 2);  // 0.6 kept from before
}

// The cursor keeps pace with what is seen at every window size: a pointer moved across the
// screen as shown, a pixel at a time, crosses all of its driver units, however small the window.
TEST(MotionScaler, APointerMovedAcrossTheShownScreenCrossesItAtEveryWindowSize) {
  const std::pair<int, int> sizes[] = {{960, 720}, {800, 600}, {640, 480}, {390, 292},
                                       {1100, 600}, {1023, 767}, {1024, 768}, {2048, 1536}};
  for (auto [w, h] : sizes) {
    const ViewRect view = FitScreen(w, h);
    const double scale = static_cast<double>(view.w) / kScreenWidth;  // as the hosts pass it
    MotionScaler s;
    int x = 0, y = 0;
    for (int i = 0; i < view.w; ++i) x += s.Scale(1, 0, scale).dx;
    for (int i = 0; i < view.h; ++i) y += s.Scale(0, 1, scale).dy;
    EXPECT_NEAR(x, kScreenWidth, 1) << w << " x " << h;
    EXPECT_NEAR(y, kScreenHeight, 2) << w << " x " << h;
  }
}

TEST(MotionScaler, ForgettingDropsTheCarriedFraction) {
  MotionScaler s;
  EXPECT_EQ(s.Scale(1, 1, 2.0).dx, 0);
  s.Forget();
  EXPECT_EQ(s.Scale(1, 1, 2.0).dx, 0);
  EXPECT_EQ(s.Scale(1, 1, 2.0).dx, 1);
}

}  // namespace
