#pragma once
// Asking the window system directly what SDL cannot tell.
struct SDL_Window;

namespace pc {

// The file descriptor the window's events arrive on (the X connection, the Wayland display),
// or -1 where it cannot be had (then SDL's own waiting serves).
int WindowSystemFd(SDL_Window* window);

// Sends what is still buffered for the window system, so that a wait on its descriptor never
// holds back a request made since SDL last read its events (Wayland buffers them).
void FlushWindowSystem(SDL_Window* window);

// Whether the window is a Wayland compositor's, where keys repeat in the program, not in the
// server: they repeat only while the program looks at its events.
bool OnWayland(SDL_Window* window);

// On Wayland SDL draws the window's title bar through libdecor's plugins where the compositor
// does not; with no plugin installed libdecor says so on standard error at every start, and
// the window has no title bar either way. Then SDL is told not to use it. Call before SDL
// starts its video.
void KeepWaylandDecorationsQuiet();

// Connects to the Wayland display the environment names and leaves it again: 0 when it
// answered, else why not (an errno value); -1 where this build cannot ask or was not told.
int WaylandConnectionError();

// The window's size in pixels as the window system has it; false where it cannot be asked.
// Without a window manager SDL takes a fullscreen request as granted and believes the window
// as large as the display, while it kept its size.
bool WindowSystemSize(SDL_Window* window, int& width, int& height);

}  // namespace pc
