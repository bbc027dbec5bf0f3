// Exec to first frame: first_frame X Y PROGRAM [ARGS...]
//                      first_frame --colour RRGGBB PROGRAM [ARGS...]
//
// Starts PROGRAM (its output thrown away), waits for its window on the X display and then for
// the window pixel (X, Y) to turn from black, reading it back from the X server as fast as it
// answers. With --colour it waits instead for any pixel of the first top-level window to take
// that colour: a Wayland compositor's output window, already there, where the program's window
// appears at a place of the compositor's choosing (each look reads the whole window back, a
// few milliseconds). Prints the program's pid and the milliseconds from the exec to that pixel,
// and leaves the program running for whoever measures next.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The first mapped top-level window of a useful size (a bare X server has no others).
Window FindWindow(Display* d) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width >= 64) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

bool Lit(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool lit = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return lit;
}

bool Shows(Display* d, Window w, unsigned long rgb) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int y = 0; y < a.height && !found; ++y) {
    for (int x = 0; x < a.width && !found; ++x) found = (XGetPixel(image, x, y) & 0xFFFFFF) == rgb;
  }
  XDestroyImage(image);
  return found;
}

// The program's page faults so far (minor + major), from /proc: most of a start's cost that is
// not the program's own work is mapping and touching libraries.
void PrintPageFaults(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::FILE* f = std::fopen(path, "r");
  if (!f) return;
  char line[1024];
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!read) return;
  // Past the command name (which may hold spaces): state ppid pgrp session tty tpgid flags
  // minflt cminflt majflt.
  const char* rest = std::strrchr(line, ')');
  unsigned long minflt = 0, majflt = 0;
  if (rest && std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %lu %*u %lu", &minflt, &majflt) == 2)
    std::printf("page_faults %lu\n", minflt + majflt);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const bool byColour = std::string_view(argv[1]) == "--colour";
  const unsigned long colour = byColour ? std::strtoul(argv[2], nullptr, 16) : 0;
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "first_frame: no X display\n");
    return 1;
  }
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });  // a window may vanish meanwhile
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[3], argv + 3);
    _exit(127);
  }
  const auto deadline = start + std::chrono::seconds(15);
  Window w = 0;
  while (!w && Clock::now() < deadline) {
    w = FindWindow(d);
    if (!w) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  while (w && !(byColour ? Shows(d, w, colour) : Lit(d, w, x, y)) && Clock::now() < deadline) {
    // A whole window read back holds the X server, which the compositor needs to show the
    // frame: a breath between reads.
    if (byColour) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!w || Clock::now() >= deadline) {
    std::fprintf(stderr, "first_frame: no frame from %s\n", argv[3]);
    kill(pid, SIGTERM);
    return 1;
  }
  std::printf("pid %d\nfirst_frame_ms %.1f\n", static_cast<int>(pid), ms);
  PrintPageFaults(pid);
  return 0;
}
