#pragma once
// What a key of the host keyboard means to the emulated PC.
//
// Keys without a character (Enter, Esc, the function and cursor keys, ...) come from key-down
// events; printable characters come from text input only, so that the keyboard layout and dead
// keys work and no character arrives twice.
#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/input_queue.h"

namespace pc {

enum class HostAction {
  None,
  ToggleFullscreen,  // Alt+Enter
  ReleaseMouse,      // Ctrl+F10
};

struct KeyMeaning {
  std::optional<InputEvent> dosKey;    // the key as the program sees it
  HostAction action = HostAction::None;  // or what the host itself does with it
  bool operator==(const KeyMeaning& o) const;
};

// The meaning of one key-down; neither a DOS key nor an action for printable keys.
KeyMeaning MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod);

// The code-page-866 characters of a piece of UTF-8 text input, one key each. Characters code
// page 866 lacks, and control characters (those come as key-downs), are dropped.
std::vector<std::uint8_t> TextInputToCp866(std::string_view utf8);

// Puts key-downs and text input together into DOS keys. Text input that belongs to a key-down
// the host took, or that was typed with Ctrl or the left Alt held, types nothing.
class KeyTranslator {
 public:
  HostAction KeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod, InputQueue& out);
  void KeyUp() { dropText_ = false; }
  void TextInput(std::string_view utf8, InputQueue& out);

 private:
  bool dropText_ = false;
};

}  // namespace pc
