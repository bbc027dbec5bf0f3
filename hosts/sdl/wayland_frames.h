#pragma once
// Frames for a window on a Wayland compositor, where SDL has no window surface of its own
// (its Wayland driver would build one from an OpenGL renderer, which without a GPU means a
// software renderer drawing the whole window for every frame). The host paints into a canvas
// in memory; each frame copies the changed rectangles into a shared-memory buffer the
// compositor reads, and tells it just those rectangles.
#include <memory>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace pc {

class WaylandFrames {
 public:
  // Null when `window` is not a Wayland window or its buffers cannot be had.
  static std::unique_ptr<WaylandFrames> Open(SDL_Window* window);
  virtual ~WaylandFrames() = default;

  // The canvas, of the window's size in pixels (remade when that changed), or null.
  virtual SDL_Surface* Canvas() = 0;
  // Sends the canvas's `count` rectangles to the compositor (count < 0: all of it). When every
  // buffer is still the compositor's the frame waits, and goes with the next call or Retry.
  virtual void Present(const SDL_Rect* rects, int count) = 0;
  // Handles the compositor's answers (buffers given back) and sends a frame that waited.
  virtual void Retry() = 0;
  virtual bool Waiting() const = 0;
};

}  // namespace pc
