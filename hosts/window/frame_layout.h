#pragma once
// Where the 1024 x 768 screen goes inside a window, and how pointer motion becomes driver units.
namespace pc {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

// The screen inside an output of `outW` x `outH` pixels: the largest whole multiple of its size
// when one fits (so every pixel stays square and sharp), otherwise the largest size that keeps
// its shape; centred, the rest left black.
ViewRect FitScreen(int outW, int outH);

// The window size to open with on a desktop area of `deskW` x `deskH`: the screen's own size
// when it fits, else the largest smaller size that keeps its shape.
ViewRect InitialWindowSize(int deskW, int deskH);

// Pointer motion (in window pixels) to driver units: one unit per pixel at scale 1, divided by
// the scale the screen is shown at. The fractions are carried over, so slow motion at a large
// scale still moves the mouse.
class MotionScaler {
 public:
  struct Units {
    int dx, dy;
  };
  Units Scale(int dx, int dy, double scale);
  void Forget() { restX_ = restY_ = 0; }

 private:
  double restX_ = 0, restY_ = 0;
};

}  // namespace pc
