/*
 * Turns SDL key-downs and UTF-8 text into key events for the emulated PC. MapKeyDown keeps no
 * state and tries its cases in a fixed order, the first match deciding; KeyTranslator queues the
 * result and notes in dropText_ whether the text that follows is to be ignored. A key-down must
 * therefore reach it before the text that key produces, and key-ups must be passed on too, since
 * they clear the mark.
 */
#include "hosts/sdl/key_mapping.h"

#include "codepage/codepage.h"
#include "pc/keyboard.h"

namespace pc {
namespace {

// Keypad keys have keycodes of their own, so they match nothing here and are left to KeypadScan.
std::optional<std::uint8_t> ExtendedScan(SDL_Keycode key) {
  switch (key) {
    case SDLK_F1: return scan::F1;
    case SDLK_F2: return scan::F2;
    case SDLK_F3: return scan::F3;
    case SDLK_F4: return scan::F4;
    case SDLK_F5: return scan::F5;
    case SDLK_F6: return scan::F6;
    case SDLK_F7: return scan::F7;
    case SDLK_F8: return scan::F8;
    case SDLK_F9: return scan::F9;
    case SDLK_F10: return scan::F10;
    case SDLK_F11: return scan::F11;
    case SDLK_F12: return scan::F12;
    case SDLK_HOME: return scan::Home;
    case SDLK_UP: return scan::Up;
    case SDLK_PAGEUP: return scan::PgUp;
    case SDLK_LEFT: return scan::Left;
    case SDLK_RIGHT: return scan::Right;
    case SDLK_END: return scan::End;
    case SDLK_DOWN: return scan::Down;
    case SDLK_PAGEDOWN: return scan::PgDn;
    case SDLK_INSERT: return scan::Insert;
    case SDLK_DELETE: return scan::Delete;
    default: return std::nullopt;
  }
}

// The keypad's cursor block while Num Lock is off (with it on, its digits come as text).
std::optional<std::uint8_t> KeypadScan(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_KP_7: return scan::Home;
    case SDL_SCANCODE_KP_8: return scan::Up;
    case SDL_SCANCODE_KP_9: return scan::PgUp;
    case SDL_SCANCODE_KP_4: return scan::Left;
    case SDL_SCANCODE_KP_6: return scan::Right;
    case SDL_SCANCODE_KP_1: return scan::End;
    case SDL_SCANCODE_KP_2: return scan::Down;
    case SDL_SCANCODE_KP_3: return scan::PgDn;
    case SDL_SCANCODE_KP_0: return scan::Insert;
    case SDL_SCANCODE_KP_PERIOD: return scan::Delete;
    default: return std::nullopt;
  }
}

// SDL numbers the keypad digits 1 to 9 and then 0, so the range from KP_1 to KP_0 covers all ten.
bool IsKeypadDigitOrPoint(SDL_Scancode sc) {
  return (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) || sc == SDL_SCANCODE_KP_PERIOD;
}

}  // namespace

bool KeyMeaning::operator==(const KeyMeaning& o) const {
  if (action != o.action || dosKey.has_value() != o.dosKey.has_value()) return false;
  return !dosKey || (dosKey->character == o.dosKey->character && dosKey->scan == o.dosKey->scan);
}

KeyMeaning MapKeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod) {
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  KeyMeaning m;
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    if (alt) {
      m.action = HostAction::ToggleFullscreen;
    } else {
      m.dosKey = InputEvent::Char(13);
    }
    return m;
  }
  // Must come before ExtendedScan, which would otherwise hand the program a plain F10.
  if (key == SDLK_F10 && ctrl) {
    m.action = HostAction::ReleaseMouse;
    return m;
  }
  switch (key) {
    case SDLK_ESCAPE: m.dosKey = InputEvent::Char(27); return m;
    case SDLK_BACKSPACE: m.dosKey = InputEvent::Char(8); return m;
    case SDLK_TAB: m.dosKey = InputEvent::Char(9); return m;
    default: break;
  }
  // Goes by scancode, as the position stays the same whatever Num Lock does. With Num Lock on the
  // meaning stays empty, which lets the digit's text through.
  if (IsKeypadDigitOrPoint(scancode)) {
    if ((mod & KMOD_NUM) == 0) {
      if (auto s = KeypadScan(scancode)) m.dosKey = InputEvent::Extended(*s);
    }
    return m;
  }
  if (auto s = ExtendedScan(key)) {
    m.dosKey = InputEvent::Extended(*s);
    return m;
  }
  // Ctrl with a letter gives its control code, as on the PC keyboard.
  if (ctrl && !alt && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // The scancodes of A to Z are consecutive, so Ctrl+C is 1 + 2 = 3, by the key's position and
    // not by the layout's letter.
    m.dosKey = InputEvent::Char(static_cast<std::uint8_t>(1 + (scancode - SDL_SCANCODE_A)));
  }
  return m;
}

std::vector<std::uint8_t> TextInputToCp866(std::string_view utf8) {
  std::vector<std::uint8_t> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> u = NextUtf8CodePoint(utf8, i);
    // The loop has no other step: it ends because NextUtf8CodePoint moves i on, even when it
    // yields nothing.
    if (!u || *u < 0x20 || *u == 0x7F) continue;
    if (auto b = UnicodeToCp866(*u)) keys.push_back(*b);
  }
  return keys;
}

HostAction KeyTranslator::KeyDown(SDL_Keycode key, SDL_Scancode scancode, std::uint16_t mod,
                                  InputQueue& out) {
  const KeyMeaning m = MapKeyDown(key, scancode, mod);
  if (m.dosKey) out.Push(*m.dosKey);
  // Set afresh at each key-down, so an earlier key's mark never lingers. The right Alt is left out
  // on purpose of the mask: characters a layout puts on it still arrive as text.
  dropText_ = m.dosKey.has_value() || m.action != HostAction::None ||
              (mod & (KMOD_CTRL | KMOD_LALT)) != 0;
  return m.action;
}

void KeyTranslator::TextInput(std::string_view utf8, InputQueue& out) {
  if (dropText_) return;
  for (std::uint8_t c : TextInputToCp866(utf8)) out.Push(InputEvent::Char(c));
}

}  // namespace pc
