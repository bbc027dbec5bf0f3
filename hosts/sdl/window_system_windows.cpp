// On Windows SDL's own waiting serves (messages arrive on the window's thread, not on a
// descriptor), the window system flushes nothing, and SDL knows the window's real size.
#include "hosts/sdl/window_system.h"

namespace pc {

int WindowSystemFd(SDL_Window*) { return -1; }

void FlushWindowSystem(SDL_Window*) {}

bool OnWayland(SDL_Window*) { return false; }

void KeepWaylandDecorationsQuiet() {}

int WaylandConnectionError() { return -1; }

bool WindowSystemSize(SDL_Window*, int&, int&) { return false; }

}  // namespace pc
