#pragma once
// Why no window could be opened, in a Linux user's terms: that there is no display at all, or
// which window system refused and what it said. SDL only says that no video device is there,
// or quietly falls back to drawing into memory.
#include <string>
#include <vector>

#include "hosts/sdl/wayland_messages.h"

namespace pc {

// What looking for a window system met.
struct WindowSystemSearch {
  std::string display;         // DISPLAY, the X display; empty when unset
  std::string waylandDisplay;  // WAYLAND_DISPLAY, the Wayland display; empty when unset
  std::string videoDriver;     // SDL_VIDEODRIVER, the drivers SDL may try; empty: any
  std::vector<std::string> waylandSaid;  // what the Wayland library said meanwhile
  int waylandError = -1;       // why the Wayland display did not answer (errno); -1: unknown
  std::string libraryError;    // SDL's own message
};

// One line, without the program's name and the line end.
std::string WhyNoWindow(const WindowSystemSearch& search);

// The search as the environment and the Wayland library tell it now, after SDL found nothing
// to show a window on (`libraryError` is SDL_GetError then). Asks the Wayland display itself
// when one is named: call it while `held` holds what the library says.
WindowSystemSearch SearchedWindowSystems(std::string libraryError, const HeldWaylandMessages& held);

}  // namespace pc
