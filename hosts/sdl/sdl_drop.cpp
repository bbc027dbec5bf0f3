#include "hosts/sdl/sdl_drop.h"

#include <SDL.h>

#include <string>

namespace pc {

void DropReceiver::Take(const SDL_DropEvent& e, InputQueue& input) {
  switch (e.type) {
    case SDL_DROPBEGIN:
      inDrop_ = true;
      handed_ = false;
      break;
    case SDL_DROPFILE:
      // A file that comes without a drop around it (the system opening it with the program,
      // where SDL does that) is one of its own.
      if (!handed_ && e.file && e.file[0] != '\0') {
        input.Push(InputEvent::Handed(std::string(e.file)));
        handed_ = inDrop_;
      }
      break;
    case SDL_DROPCOMPLETE:
      inDrop_ = false;
      handed_ = false;
      break;
    default:  // dropped text is no file
      break;
  }
  SDL_free(e.file);
}

}  // namespace pc
