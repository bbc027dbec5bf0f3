// Exec to first full frame, the same way for any program:
//   first_frame [--display NAME] [--in WINDOW] [--area X,Y,W,H] [--settle MS] [--keep]
//               PROGRAM [ARGS...]
//
// Reads the whole screen back from the X server every half millisecond (through shared memory;
// with --in, only that window: a Wayland compositor's output; with --area, only that part of
// it, where the program's window will be), from just before the exec until
// nothing has changed for MS milliseconds (default 1000). The picture it then shows is the
// program's settled frame; its first full frame is the first look that showed exactly those
// pixels. A first paint of the background, a window still black or a half-drawn screen is not
// it, whoever draws it.
//
// Prints the program's pid, the milliseconds from the exec to that look (first_frame_ms), to
// the last change (settled_ms), how many different pictures were seen on the way (pictures),
// the program's page faults and peak memory (VmHWM) once settled. With --keep the program is
// left running for whoever measures next; otherwise it is ended. On the whole screen of a
// private X server, windows still mapped before the start (left by a run that failed) are
// closed first, and a program that shows nothing or does not settle within 15 s is ended
// with its whole process group.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/screen_probe.h"

namespace {

using bench_support::Change;
using bench_support::Clock;
constexpr auto kLookEvery = std::chrono::microseconds(500);
constexpr auto kGiveUp = std::chrono::seconds(15);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // its own group: ended whole, helpers and all
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  const char* display = nullptr;  // DISPLAY's
  Window in = 0;
  int area[4] = {0, 0, 0, 0};
  double settleMs = 1000;
  bool keep = false;
  int a = 1;
  for (; a < argc && argv[a][0] == '-'; ++a) {
    const std::string_view opt = argv[a];
    if (opt == "--display" && a + 1 < argc) {
      display = argv[++a];
    } else if (opt == "--in" && a + 1 < argc) {
      in = std::strtoul(argv[++a], nullptr, 0);
    } else if (opt == "--area" && a + 1 < argc) {
      if (std::sscanf(argv[++a], "%d,%d,%d,%d", &area[0], &area[1], &area[2], &area[3]) != 4) break;
    } else if (opt == "--settle" && a + 1 < argc) {
      settleMs = std::atof(argv[++a]);
    } else if (opt == "--keep") {
      keep = true;
    } else {
      break;
    }
  }
  if (a >= argc) {
    std::fprintf(stderr, "usage: %s [--display NAME] [--in WINDOW] [--area X,Y,W,H] [--settle MS] [--keep] PROGRAM [ARGS...]\n",
                 argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(display);
  if (!d) {
    std::fprintf(stderr, "first_frame: no X display\n");
    return 1;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may vanish meanwhile
  if (!in) bench_support::CloseLeftoverWindows(d, 3);
  bench_support::ScreenProbe probe(d, in ? in : DefaultRootWindow(d), area[0], area[1], area[2], area[3]);
  if (!probe.ok()) {
    std::fprintf(stderr, "first_frame: the screen cannot be read through shared memory\n");
    return 1;
  }
  const std::uint64_t before = probe.Look();
  const auto start = Clock::now();
  const pid_t pid = Start(argv + a);
  std::vector<Change> changes;
  std::uint64_t last = before;
  bool exited = false;
  auto next = start;
  for (;;) {
    const auto asked = Clock::now();
    const std::uint64_t digest = probe.Look();
    const auto answered = Clock::now();
    if (digest != 0 && digest != last) {
      changes.push_back({asked + (answered - asked) / 2, digest});
      last = digest;
    }
    if (!changes.empty() && Ms(answered - changes.back().at) >= settleMs) break;
    if (answered - start >= kGiveUp) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      exited = true;
      break;
    }
    next += kLookEvery;
    if (next > answered) {
      std::this_thread::sleep_until(next);
    } else {
      next = answered;
    }
  }
  const bool settled = !changes.empty() && Ms(Clock::now() - changes.back().at) >= settleMs;
  if (exited || !settled || last == before) {
    std::fprintf(stderr, "first_frame: %s from %s\n",
                 exited ? "the program ended" : changes.empty() ? "no frame" : last == before ? "nothing left shown" : "no settled frame",
                 argv[a]);
    if (!exited) bench_support::EndProcessGroup(pid);
    if (!in) bench_support::CloseLeftoverWindows(d, 3);
    return 1;
  }
  Clock::time_point first = changes.back().at;
  for (const Change& c : changes) {
    if (c.digest == last) {
      first = c.at;
      break;
    }
  }
  std::printf("pid %d\nfirst_frame_ms %.2f\nsettled_ms %.2f\npictures %zu\npage_faults %ld\npeak_memory_kib %ld\n",
              static_cast<int>(pid), Ms(first - start), Ms(changes.back().at - start), changes.size(),
              bench_support::PageFaults(pid), bench_support::PeakMemoryKiB(pid));
  std::fflush(stdout);
  if (!keep) {
    bench_support::EndProcessGroup(pid);
    if (!in) bench_support::CloseLeftoverWindows(d, 3);
  }
  return 0;
}
