#pragma once
// What the X server shows, read back whole through shared memory: the same look for every
// program measured, ours or another's, so no program is timed by a pixel of its own choosing.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace bench_support {

using Clock = std::chrono::steady_clock;

// One window's pixels (the root window: the whole screen), taken whole each look and kept as
// a digest: two looks with the same digest showed the same pixels.
class ScreenProbe {
 public:
  // The area x, y, width, height of `window` (a width of 0: all of it).
  ScreenProbe(Display* display, Window window, int x = 0, int y = 0, int width = 0, int height = 0);
  ~ScreenProbe();
  ScreenProbe(const ScreenProbe&) = delete;
  ScreenProbe& operator=(const ScreenProbe&) = delete;

  bool ok() const { return image_ != nullptr; }
  // Reads the window's pixels and returns their digest; 0 when the server refused.
  std::uint64_t Look();
  // The pixel (x, y) of the last look, 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  Display* display_;
  Window window_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

// A look taken at `at` (halfway between asking and the answer) that showed new pixels.
struct Change {
  Clock::time_point at;
  std::uint64_t digest;
};

// The mapped top-level windows of `parent` (on a bare X server: the programs' windows).
std::vector<Window> MappedChildren(Display* display, Window parent);

// Ends every client that still has a window mapped on a private X server (what a failed run
// leaves behind) and waits until the windows are gone, at most `seconds`.
void CloseLeftoverWindows(Display* display, double seconds);

// Ends a process group: SIGTERM, then SIGKILL if it has not ended within a second; reaps `pid`.
void EndProcessGroup(pid_t pid);

// Minor plus major page faults and the peak resident memory (VmHWM, KiB) of a process; -1
// where /proc does not tell.
long PageFaults(pid_t pid);
long PeakMemoryKiB(pid_t pid);

}  // namespace bench_support
