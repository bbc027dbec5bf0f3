// Input to pixels: input_latency --clicks N | --moves N  WINDOW
//
// Sends the X server N clicks (left and right in turn, where the pointer is) or N pointer moves
// (10 pixels right and back, relative, as a mouse sends them) through the XTest extension, and
// times each from the moment it is sent to the first look at WINDOW's pixels (read whole
// through shared memory, as first_frame does) that differs from before it. Between two, the
// window is left to settle. Prints one line of milliseconds, `latency_ms MS MS ...`.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/screen_probe.h"

namespace {

using bench_support::Clock;
constexpr auto kGiveUp = std::chrono::seconds(2);
constexpr auto kSettle = std::chrono::milliseconds(150);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Looks until nothing has changed for kSettle; the digest shown then.
std::uint64_t Settle(bench_support::ScreenProbe& probe) {
  std::uint64_t last = probe.Look();
  auto since = Clock::now();
  while (Clock::now() - since < kSettle) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::uint64_t now = probe.Look();
    if (now != last) {
      last = now;
      since = Clock::now();
    }
  }
  return last;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "--clicks") != 0 && std::strcmp(argv[1], "--moves") != 0)) {
    std::fprintf(stderr, "usage: %s --clicks N | --moves N WINDOW\n", argv[0]);
    return 2;
  }
  const bool clicks = std::strcmp(argv[1], "--clicks") == 0;
  const int count = std::atoi(argv[2]);
  const Window window = std::strtoul(argv[3], nullptr, 0);
  Display* d = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "input_latency: no X display with the XTest extension\n");
    return 1;
  }
  bench_support::ScreenProbe probe(d, window);
  if (!probe.ok()) {
    std::fprintf(stderr, "input_latency: the window cannot be read through shared memory\n");
    return 1;
  }
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t before = Settle(probe);
    const unsigned button = i % 2 ? 3 : 1;
    const auto sent = Clock::now();
    if (clicks) {
      XTestFakeButtonEvent(d, button, True, CurrentTime);
    } else {
      XTestFakeRelativeMotionEvent(d, i % 2 ? -10 : 10, 0, CurrentTime);
    }
    XFlush(d);
    Clock::time_point seen{};
    while (Clock::now() - sent < kGiveUp) {
      const auto asked = Clock::now();
      const std::uint64_t now = probe.Look();
      if (now != before && now != 0) {
        seen = asked + (Clock::now() - asked) / 2;
        break;
      }
    }
    if (clicks) {
      XTestFakeButtonEvent(d, button, False, CurrentTime);
      XFlush(d);
    }
    if (seen == Clock::time_point{}) {
      std::fprintf(stderr, "input_latency: no change on the screen within 2 s of %s %d\n",
                   clicks ? "click" : "move", i + 1);
      return 1;
    }
    times.push_back(Ms(seen - sent));
  }
  std::printf("latency_ms");
  for (double t : times) std::printf(" %.2f", t);
  std::printf("\n");
  return 0;
}
