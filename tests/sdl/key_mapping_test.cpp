#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/key_mapping.h"

namespace {

using namespace pc;

KeyMeaning Dos(std::uint8_t c) { return {InputEvent::Char(c), HostAction::None}; }
KeyMeaning Ext(std::uint8_t scan) { return {InputEvent::Extended(scan), HostAction::None}; }
KeyMeaning Host(HostAction a) { return {std::nullopt, a}; }
const KeyMeaning kNothing{};

TEST(MapKeyDown, GivesDosCodesForKeysWithoutCharactersAndNothingForPrintableKeys) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    std::uint16_t mod;
    KeyMeaning want;
  };
  const Case cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, Dos(13)},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, Dos(13)},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, Dos(27)},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, Dos(8)},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, Dos(9)},
      {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Ext(59)},
      {SDLK_F5, SDL_SCANCODE_F5, KMOD_NONE, Ext(63)},
      {SDLK_F9, SDL_SCANCODE_F9, KMOD_NONE, Ext(67)},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, Ext(68)},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, Ext(133)},
      {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, Ext(134)},
      {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, Ext(71)},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, Ext(72)},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, Ext(73)},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, Ext(75)},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, Ext(77)},
      {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, Ext(79)},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, Ext(80)},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Ext(81)},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, Ext(82)},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, Ext(83)},
      // Shifted cursor keys are still cursor keys.
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, Ext(72)},
      // The keypad: cursor keys with Num Lock off, digits (as text) with it on.
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Ext(72)},
      {SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, Ext(81)},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Ext(83)},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, kNothing},
      {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, kNothing},
      // Printable keys type through text input.
      {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, kNothing},
      {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, kNothing},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, kNothing},
      {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, kNothing},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kNothing},
      // Ctrl with a letter is a control code, whatever letter the layout puts there.
      {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, Dos(1)},
      {SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, Dos(26)},
      {0x0444, SDL_SCANCODE_A, KMOD_LCTRL, Dos(1)},
      // Keys for the host itself.
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, Host(HostAction::ToggleFullscreen)},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, Host(HostAction::ToggleFullscreen)},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, Host(HostAction::ReleaseMouse)},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_RCTRL | KMOD_NUM, Host(HostAction::ReleaseMouse)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapKeyDown(c.key, c.scancode, c.mod), c.want)
        << "key " << c.key << " scancode " << c.scancode << " mod " << c.mod;
  }
}

TEST(TextInputToCp866, AsciiStaysCyrillicBecomesCodePage866AndTheRestIsDropped) {
  struct Case {
    std::string utf8;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"Hi 7~", {'H', 'i', ' ', '7', '~'}},
      {"АЯаяпрё", {0x80, 0x9F, 0xA0, 0xEF, 0xAF, 0xE0, 0xF1}},
      {"ЁЖж", {0xF0, 0x86, 0xA6}},
      {"é€😀x", {'x'}},                    // not in code page 866
      {"\t\r\x7f", {}},                     // control characters come as key-downs
      {"a\xC3", {'a'}},                     // a sequence cut short
      {"\xFF" "b", {'b'}},                  // not UTF-8 at all
  };
  for (const Case& c : cases) EXPECT_EQ(TextInputToCp866(c.utf8), c.want) << c.utf8;
}

std::vector<std::string> Drain(InputQueue& q) {
  std::vector<std::string> out;
  for (; !q.Empty(); q.Pop()) {
    const InputEvent& e = q.Front();
    out.push_back(e.character ? std::to_string(e.character) : "0+" + std::to_string(e.scan));
  }
  return out;
}

TEST(KeyTranslator, EveryKeyArrivesOnceAndHostKeysTypeNothing) {
  KeyTranslator t;
  InputQueue q;
  // A printable key: nothing from the key-down, its character from the text.
  t.KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, q);
  t.TextInput("a", q);
  t.KeyUp();
  // Auto-repeat of a Cyrillic letter: key-down, text, key-down, text.
  t.KeyDown(SDLK_f, SDL_SCANCODE_A, KMOD_NONE, q);
  t.TextInput("ф", q);
  t.KeyDown(SDLK_f, SDL_SCANCODE_A, KMOD_NONE, q);
  t.TextInput("ф", q);
  t.KeyUp();
  // Enter from its key-down only, even if an input method also sends it as text.
  t.KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, q);
  t.TextInput("\r", q);
  t.KeyUp();
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"97", "228", "228", "13"}));

  // Alt+Enter toggles the window and types nothing at all.
  EXPECT_EQ(t.KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, q), HostAction::ToggleFullscreen);
  t.TextInput("\r", q);
  t.KeyUp();
  EXPECT_EQ(t.KeyDown(SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, q), HostAction::ReleaseMouse);
  t.KeyUp();
  // Left Alt with a letter is no character either.
  t.KeyDown(SDLK_x, SDL_SCANCODE_X, KMOD_LALT, q);
  t.TextInput("x", q);
  t.KeyUp();
  EXPECT_EQ(Drain(q), std::vector<std::string>{});

  // Ctrl+letter gives its control code once, however the text arrives.
  t.KeyDown(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, q);
  t.TextInput("c", q);
  t.KeyUp();
  // AltGr (right Alt) composes characters and so still types.
  t.KeyDown(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, q);
  t.TextInput("@", q);
  t.KeyUp();
  // Text with no key-down before it (an input method's) is typed too.
  t.TextInput("Ж", q);
  EXPECT_EQ(Drain(q), (std::vector<std::string>{"3", "64", "134"}));
}

}  // namespace
