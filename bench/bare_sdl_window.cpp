// The floor for the desktop start and for input to pixels: a bare SDL window with the settings
// the host starts with (no SDL signal handlers, the software framebuffer, no session bus
// started; on Wayland SDL's own framebuffer, the only one it has there), its whole surface
// filled white and shown once. first_frame times it as it times the
// programs. Then a click paints a 40 x 40 square under the pointer (black and grey in turn) and
// a move paints a 10 x 10 one there (red, green and blue in turn), each shown as that rectangle
// alone, as input_latency
// times the editor's cells; it waits for the window to be closed or for SIGTERM.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

void Paint(SDL_Window* window, SDL_Surface* surface, int x, int y, int side, Uint32 colour) {
  SDL_Rect r{x - side / 2, y - side / 2, side, side};
  SDL_FillRect(surface, &r, colour);
  SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

}  // namespace

int main(int, char**) {
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // SDL's Wayland driver has no window surface without its renderer: a bare window there takes
  // SDL's own way.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "wayland") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return 1;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
  const Uint32 colours[2] = {SDL_MapRGB(surface->format, 0, 0, 0), SDL_MapRGB(surface->format, 128, 128, 128)};
  // Moves go back and forth: three colours, so that each move changes what it paints over.
  const Uint32 moveColours[3] = {SDL_MapRGB(surface->format, 255, 0, 0), SDL_MapRGB(surface->format, 0, 255, 0),
                                 SDL_MapRGB(surface->format, 0, 0, 255)};
  int clicks = 0, moves = 0;
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      Paint(window, surface, e.button.x, e.button.y, 40, colours[clicks++ % 2]);
    } else if (e.type == SDL_MOUSEMOTION) {
      Paint(window, surface, e.motion.x, e.motion.y, 10, moveColours[moves++ % 3]);
    }
  }
  SDL_Quit();
  return 0;
}
