// Kept apart: the window system's headers define macros (None, Status, ...) that clash with
// ordinary names elsewhere.
#include "window_system.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace pc {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Both queries below pass through this check, since a build with X11 support can still run on
// another driver, where info.x11 is not valid.
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL checks this version against its own struct layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace
#endif

int WindowSystemFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // The descriptor stays the display connection's own: wait on it, never close it.
  if (X11Info(window, info)) return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

bool WindowSystemSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  XWindowAttributes a;
  // On failure width and height keep the caller's values.
  if (X11Info(window, info) && XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) {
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
