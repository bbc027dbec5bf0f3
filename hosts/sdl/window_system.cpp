// Kept apart: the window system's headers define macros (None, Status, ...) that clash with
// ordinary names elsewhere.
#include "hosts/sdl/window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <link.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(ZED_WAYLAND_CLIENT)
#include <wayland-client.h>
#endif

namespace pc {
namespace {

// Gets the native handles behind an SDL window and puts to X11 or Wayland the questions SDL leaves
// open. The window queries go through one lookup and then branch on the subsystem SDL reports, so
// a null window or a failed lookup ends in the fallback answer. The libdecor and connection checks
// take no window and can run before one exists.
bool Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL reads the version to know which layout of the struct the caller was built with, so it must
  // be filled in before the lookup.
  SDL_VERSION(&info.version);
  return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
}

}  // namespace

int WindowSystemFd(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!Info(window, info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(ZED_WAYLAND_CLIENT)
  if (info.subsystem == SDL_SYSWM_WAYLAND) return wl_display_get_fd(info.info.wl.display);
#endif
  return -1;
}

void FlushWindowSystem(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_WAYLAND) && defined(ZED_WAYLAND_CLIENT)
  SDL_SysWMinfo info;
  if (Info(window, info) && info.subsystem == SDL_SYSWM_WAYLAND) {
    wl_display_flush(info.info.wl.display);
  }
#else
  (void)window;
#endif
}

bool OnWayland(SDL_Window* window) {
  SDL_SysWMinfo info;
  return Info(window, info) && info.subsystem == SDL_SYSWM_WAYLAND;
}

namespace {

// A directory that cannot be opened counts as empty.
bool HoldsAnEntry(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  bool any = false;
  while (const dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) any = true;
  }
  closedir(d);
  return any;
}

// Where the loaded libdecor looks for its plugins: beside itself, as it was built to.
int FindDecorPlugins(dl_phdr_info* info, std::size_t, void* found) {
  const std::string path = info->dlpi_name ? info->dlpi_name : "";
  const auto slash = path.rfind('/');
  // The search starts at the last slash, so only the file name can match: /usr/lib/libdecor-0.so.0
  // leads to /usr/lib/libdecor/plugins-1. Returning 0 moves on to the next loaded object.
  if (slash == std::string::npos || path.find("libdecor-0.so", slash) == std::string::npos) return 0;
  *static_cast<bool*>(found) = HoldsAnEntry(path.substr(0, slash) + "/libdecor/plugins-1");
  // Nonzero ends the walk and becomes the result of dl_iterate_phdr, which tells the caller that
  // libdecor is loaded even when no plugin was found.
  return 1;
}

}  // namespace

void KeepWaylandDecorationsQuiet() {
  const char* dir = std::getenv("LIBDECOR_PLUGIN_DIR");
  bool plugins = false;
  if (dir) {
    plugins = HoldsAnEntry(dir);
  } else if (dl_iterate_phdr(&FindDecorPlugins, &plugins) == 0) {
    return;  // SDL was built without it (or loads it later): nothing to keep quiet here
  }
  if (!plugins) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
}

int WaylandConnectionError() {
#if defined(ZED_WAYLAND_CLIENT)
  // Cleared first, so that a failed connect does not report an error left by an earlier call; if
  // it sets none, the answer is -1.
  errno = 0;
  if (wl_display* display = wl_display_connect(nullptr)) {
    wl_display_disconnect(display);
    return 0;
  }
  return errno > 0 ? errno : -1;
#else
  return -1;
#endif
}

bool WindowSystemSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  XWindowAttributes a;
  // Asks the X server itself; width and height stay untouched unless it answers.
  if (Info(window, info) && info.subsystem == SDL_SYSWM_X11 &&
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
    width = a.width;
    height = a.height;
    return true;
  }
#else
  (void)window;
  (void)width;
  (void)height;
#endif
  return false;
}

}  // namespace pc
