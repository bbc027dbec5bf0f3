#pragma once
// Files dropped on the window. SDL tells a drop as its beginning, each file (or piece of text)
// dropped, and its end. The program opens one file at a time, so of each drop only the first
// file is handed to it, as an InputEvent::Handed in its place among the keys and the mouse; the
// other files and dropped text are let go.
#include "pc/input_queue.h"

struct SDL_DropEvent;

namespace pc {

class DropReceiver {
 public:
  // An SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPTEXT or SDL_DROPCOMPLETE event. Frees the name SDL
  // allocated for it, whatever becomes of it.
  void Take(const SDL_DropEvent& e, InputQueue& input);

 private:
  bool inDrop_ = false;
  bool handed_ = false;  // the drop under way has had its file handed on
};

}  // namespace pc
