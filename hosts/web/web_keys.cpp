#include "hosts/web/web_keys.h"

#include <string>
#include <utility>

#include "codepage/codepage.h"
#include "pc/keyboard.h"

namespace pc {
namespace {

struct NamedKey {
  std::string_view name;
  InputEvent event;
};

// The names of keys without a character, as `code` gives them for the key's place and `key` for
// what it does: with Num Lock off the keypad's keys are named after the cursor keys.
const NamedKey kNamedKeys[] = {
    {"Enter", InputEvent::Char(13)},        {"NumpadEnter", InputEvent::Char(13)},
    {"Escape", InputEvent::Char(27)},
    {"Backspace", InputEvent::Char(8)},     {"Tab", InputEvent::Char(9)},
    {"F1", InputEvent::Extended(scan::F1)}, {"F2", InputEvent::Extended(scan::F2)},
    {"F3", InputEvent::Extended(scan::F3)}, {"F4", InputEvent::Extended(scan::F4)},
    {"F5", InputEvent::Extended(scan::F5)}, {"F6", InputEvent::Extended(scan::F6)},
    {"F7", InputEvent::Extended(scan::F7)}, {"F8", InputEvent::Extended(scan::F8)},
    {"F9", InputEvent::Extended(scan::F9)}, {"F10", InputEvent::Extended(scan::F10)},
    {"F11", InputEvent::Extended(scan::F11)}, {"F12", InputEvent::Extended(scan::F12)},
    {"Home", InputEvent::Extended(scan::Home)}, {"End", InputEvent::Extended(scan::End)},
    {"ArrowUp", InputEvent::Extended(scan::Up)}, {"ArrowDown", InputEvent::Extended(scan::Down)},
    {"ArrowLeft", InputEvent::Extended(scan::Left)},
    {"ArrowRight", InputEvent::Extended(scan::Right)},
    {"PageUp", InputEvent::Extended(scan::PgUp)}, {"PageDown", InputEvent::Extended(scan::PgDn)},
    {"Insert", InputEvent::Extended(scan::Insert)}, {"Delete", InputEvent::Extended(scan::Delete)},
};

std::optional<InputEvent> Named(std::string_view key) {
  for (const NamedKey& n : kNamedKeys) {
    if (n.name == key) return n.event;
  }
  return std::nullopt;
}

// The code-page-866 character of a `key` that is one printable character.
std::optional<std::uint8_t> Character(std::string_view key) {
  const std::string c = Utf8ToCp866(key);
  if (c.size() != 1) return std::nullopt;  // a key name, or more than one character
  const auto b = static_cast<std::uint8_t>(c[0]);
  if (b < 0x20 || b == 0x7F) return std::nullopt;
  if (b == '?' && key != "?") return std::nullopt;  // a character code page 866 lacks
  return b;
}

}  // namespace

std::optional<InputEvent> MapBrowserKey(const BrowserKey& k) {
  if (k.meta) return std::nullopt;  // the desktop's own shortcuts
  // The keys without a character by their place, whatever the layout calls them; then the
  // keypad's cursor keys by what they do.
  if (auto named = Named(k.code)) return named;
  if (auto named = Named(k.key)) return named;
  // Ctrl with a letter gives its control code, as on the PC keyboard, whatever the layout.
  if (k.ctrl && !k.alt) {
    if (k.code.size() == 4 && k.code.substr(0, 3) == "Key" && k.code[3] >= 'A' && k.code[3] <= 'Z') {
      return InputEvent::Char(static_cast<std::uint8_t>(1 + (k.code[3] - 'A')));
    }
    return std::nullopt;
  }
  // Alt alone with a key types nothing on the PC either; AltGr (Ctrl+Alt) types its character.
  if (k.alt && !k.ctrl) return std::nullopt;
  if (auto c = Character(k.key)) return InputEvent::Char(*c);
  return std::nullopt;
}

}  // namespace pc
