// The physical floor for a desktop start: a plain Xlib window, mapped, and one XPutImage of a
// whole 1024 x 768 frame once it is exposed. No toolkit, no extension, no input method.
// first_frame times it as it times the programs; it then waits for SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  constexpr int kWidth = 1024, kHeight = 768;
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const int x = (DisplayWidth(d, screen) - kWidth) / 2, y = (DisplayHeight(d, screen) - kHeight) / 2;
  const Window w = XCreateSimpleWindow(d, root, x, y, kWidth, kHeight, 0, 0, 0);
  XSelectInput(d, w, ExposureMask);
  XMapWindow(d, w);
  static std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) pixels[static_cast<std::size_t>(py) * kWidth + px] = 0xFFFFFFu;
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                               0, reinterpret_cast<char*>(pixels.data()), kWidth, kHeight, 32, 0);
  const GC gc = DefaultGC(d, screen);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      XPutImage(d, w, gc, image, 0, 0, 0, 0, kWidth, kHeight);
      XFlush(d);
    }
  }
}
