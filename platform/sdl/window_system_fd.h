#pragma once
// The connection to the window system, to wait on it directly.
struct SDL_Window;

namespace pc {

// The file descriptor the window's events arrive on, or -1 where it cannot be had (then SDL's
// own waiting serves).
int WindowSystemFd(SDL_Window* window);

}  // namespace pc
