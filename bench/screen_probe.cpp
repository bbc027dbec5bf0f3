/*
 * Copies a window's pixels into memory shared with the X server and boils them down to one number,
 * so a caller spots a new picture by comparing numbers. The constructor sets up the shared image
 * once and each look refills it; if the setup fails the image stays null, which every later call
 * checks. The remaining functions work apart from the probe: they clear windows off a display, end
 * a child's process group and read its figures from /proc.
 */
#include "bench/screen_probe.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace bench_support {

ScreenProbe::ScreenProbe(Display* display, Window window, int x, int y, int width, int height)
    : display_(display), window_(window), x_(x), y_(y) {
  XWindowAttributes a;
  if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &a)) return;
  width_ = width > 0 ? width : a.width;
  height_ = height > 0 ? height : a.height;
  image_ = XShmCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &shm_,
                           static_cast<unsigned>(width_), static_cast<unsigned>(height_));
  if (!image_) return;
  shm_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                      IPC_CREAT | 0600);
  // shmat reports failure as -1, not null, hence the two tests below.
  shm_.shmaddr = image_->data = shm_.shmid >= 0 ? static_cast<char*>(shmat(shm_.shmid, nullptr, 0)) : nullptr;
  shm_.readOnly = False;
  if (!image_->data || image_->data == reinterpret_cast<char*>(-1) || !XShmAttach(display, &shm_)) {
    if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
    // XDestroyImage would free the pixels as heap memory, but they belong to the shared segment,
    // so the pointer is cleared first.
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return;
  }
  // The server must have attached before the segment is marked for removal, or its attach could
  // find nothing.
  XSync(display, False);
  shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
}

ScreenProbe::~ScreenProbe() {
  if (!image_) return;
  XShmDetach(display_, &shm_);
  XSync(display_, False);
  shmdt(shm_.shmaddr);
  image_->data = nullptr;
  XDestroyImage(image_);
}

std::uint64_t ScreenProbe::Look() {
  if (!image_ || !XShmGetImage(display_, window_, image_, x_, y_, AllPlanes)) return 0;
  // Four lanes of a multiply-xor digest over the rows' words, so the look costs about what
  // reading the pixels does.
  std::uint64_t lane[4] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u, 0x27D4EB2F165667C5u};
  constexpr std::uint64_t kMul = 0x100000001B3u;
  for (int y = 0; y < height_; ++y) {
    const char* row = image_->data + static_cast<std::size_t>(y) * image_->bytes_per_line;
    // Only the visible pixels count: padding at the end of a row stays out of the digest. A row of
    // 1001 pixels at 32 bits is 4004 bytes, 125 steps of 32 and 4 single bytes for lane 0.
    const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(image_->bits_per_pixel / 8);
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
      for (int k = 0; k < 4; ++k) {
        std::uint64_t w;
        std::memcpy(&w, row + i + 8 * k, 8);
        lane[k] = (lane[k] ^ w) * kMul;
      }
    }
    for (; i < bytes; ++i) lane[0] = (lane[0] ^ static_cast<unsigned char>(row[i])) * kMul;
  }
  // The differing shifts keep two equal lanes from cancelling out.
  const std::uint64_t digest = lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3);
  // 0 is kept for a failed look.
  return digest == 0 ? 1 : digest;
}

// Counts x and y from the corner of the area read, not of the window, and does not check them
// against its size.
std::uint32_t ScreenProbe::Pixel(int x, int y) const {
  return image_ ? static_cast<std::uint32_t>(XGetPixel(image_, x, y) & 0xFFFFFF) : 0;
}

std::vector<Window> MappedChildren(Display* display, Window parent) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> mapped;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return mapped;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    // A window may vanish after the query; it is then skipped, provided the caller's X error
    // handler returns, as Xlib's default one exits.
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable) mapped.push_back(children[i]);
  }
  if (children) XFree(children);
  return mapped;
}

void CloseLeftoverWindows(Display* display, double seconds) {
  const Window root = DefaultRootWindow(display);
  std::vector<Window> left = MappedChildren(display, root);
  if (left.empty()) return;
  for (Window w : left) XKillClient(display, w);
  XSync(display, False);
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!MappedChildren(display, root).empty() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void EndProcessGroup(pid_t pid) {
  // After a failed fork pid is -1, and kill(-pid) would signal process 1; with 0 it would hit the
  // caller's own group.
  if (pid <= 0) return;
  kill(-pid, SIGTERM);
  // 100 waits of 10 ms make the second of grace.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      kill(-pid, SIGKILL);  // whatever the leader left behind
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

namespace {

// Reads until the end because /proc files report no size; a file that cannot be opened gives empty
// text.
std::string ProcFile(pid_t pid, const char* name) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(pid), name);
  std::string text;
  if (std::FILE* f = std::fopen(path, "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

}  // namespace

long PageFaults(pid_t pid) {
  const std::string stat = ProcFile(pid, "stat");
  // Past the command name (which may hold spaces): state ppid pgrp session tty tpgid flags
  // minflt cminflt majflt.
  const auto close = stat.rfind(')');
  unsigned long minflt = 0, majflt = 0;
  if (close == std::string::npos ||
      std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %lu %*u %lu", &minflt, &majflt) != 2)
    return -1;
  return static_cast<long>(minflt + majflt);
}

long PeakMemoryKiB(pid_t pid) {
  const std::string status = ProcFile(pid, "status");
  const auto at = status.find("VmHWM:");
  // 6 is the length of "VmHWM:"; atol skips the blanks after it and stops at the unit.
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

}  // namespace bench_support
