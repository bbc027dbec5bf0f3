#pragma once
// Asking the window system directly what SDL cannot tell.
struct SDL_Window;

namespace pc {

// The file descriptor the window's events arrive on, or -1 where it cannot be had (then SDL's
// own waiting serves).
int WindowSystemFd(SDL_Window* window);

// The window's size in pixels as the window system has it; false where it cannot be asked.
// Without a window manager SDL takes a fullscreen request as granted and believes the window
// as large as the display, while it kept its size.
bool WindowSystemSize(SDL_Window* window, int& width, int& height);

}  // namespace pc
