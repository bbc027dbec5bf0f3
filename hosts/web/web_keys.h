#pragma once
// What a key of the browser's keyboard means to the emulated PC.
//
// The browser names a key twice: `key` is what it types on the user's layout (a character, or a
// name such as "ArrowDown"), `code` where it sits on the keyboard ("KeyA", "Numpad8"). Characters
// come from `key`, so the layout and Cyrillic letters work; the keys without a character
// (arrows, PgUp/PgDn, F1-F12, ...) from `code`, and the keypad's from `key` (Num Lock decides). Knows nothing of the browser itself, so it
// is tested on the build machine.
#include <optional>
#include <string_view>

#include "pc/input_queue.h"

namespace pc {

struct BrowserKey {
  std::string_view key;
  std::string_view code;
  bool ctrl = false, alt = false, meta = false;
};

// The DOS key a browser key-down types, if any. A key that types nothing is left to the browser.
std::optional<InputEvent> MapBrowserKey(const BrowserKey& k);

}  // namespace pc
