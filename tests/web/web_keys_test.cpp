/*
 * Checks how one browser key press becomes at most one DOS keyboard event. A table pairs each
 * press with the event expected from MapBrowserKey, and a single loop turns both sides into text
 * and compares them. The rows fix which part of the press decides: the typed text for plain
 * characters, the key's place for Ctrl with a letter, and no event at all where a press has no DOS
 * meaning.
 */
#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "pc/keyboard.h"

namespace pc {
namespace {

struct KeyCase {
  const char* what;
  // Filled in order: the text the browser reports, the physical key's code, then the Ctrl, Alt and
  // desktop-key flags, which most rows leave out.
  BrowserKey key;
  // Empty when the press must give no event.
  std::optional<InputEvent> expected;
};

// A nonzero character decides the text, so Char(13) reads "char 13"; only a zero character brings
// out the scan code. The event's kind is not part of the text.
std::string Describe(const std::optional<InputEvent>& e) {
  if (!e) return "nothing";
  return e->character ? "char " + std::to_string(e->character) : "scan " + std::to_string(e->scan);
}

TEST(WebKeys, BrowserKeysBecomeDosKeys) {
  const KeyCase cases[] = {
      {"a letter", {"e", "KeyE"}, InputEvent::Char('e')},
      {"a shifted letter", {"E", "KeyE"}, InputEvent::Char('E')},
      {"the layout decides, not the place", {"z", "KeyY"}, InputEvent::Char('z')},
      {"plus", {"+", "Equal"}, InputEvent::Char('+')},
      {"a space", {" ", "Space"}, InputEvent::Char(' ')},
      {"a question mark", {"?", "Slash"}, InputEvent::Char('?')},
      {"a Cyrillic letter in code page 866", {"\xD0\xB6", "Semicolon"}, InputEvent::Char(0xA6)},
      {"a character code page 866 lacks", {"\xE2\x82\xAC", "KeyE"}, std::nullopt},
      {"Enter", {"Enter", "Enter"}, InputEvent::Char(13)},
      {"the keypad's Enter", {"Enter", "NumpadEnter"}, InputEvent::Char(13)},
      {"Esc", {"Escape", "Escape"}, InputEvent::Char(27)},
      {"Backspace", {"Backspace", "Backspace"}, InputEvent::Char(8)},
      {"F1", {"F1", "F1"}, InputEvent::Extended(scan::F1)},
      {"F5, which must paste", {"F5", "F5"}, InputEvent::Extended(scan::F5)},
      {"F9", {"F9", "F9"}, InputEvent::Extended(scan::F9)},
      {"an F key the browser cannot name", {"Unidentified", "F7"}, InputEvent::Extended(scan::F7)},
      {"Down", {"ArrowDown", "ArrowDown"}, InputEvent::Extended(scan::Down)},
      {"Up", {"ArrowUp", "ArrowUp"}, InputEvent::Extended(scan::Up)},
      {"Left", {"ArrowLeft", "ArrowLeft"}, InputEvent::Extended(scan::Left)},
      {"Right", {"ArrowRight", "ArrowRight"}, InputEvent::Extended(scan::Right)},
      {"PgDn", {"PageDown", "PageDown"}, InputEvent::Extended(scan::PgDn)},
      {"PgUp", {"PageUp", "PageUp"}, InputEvent::Extended(scan::PgUp)},
      {"the keypad without Num Lock", {"ArrowDown", "Numpad2"}, InputEvent::Extended(scan::Down)},
      {"the keypad with Num Lock", {"2", "Numpad2"}, InputEvent::Char('2')},
      {"Ctrl with a letter gives its control code", {"a", "KeyA", true}, InputEvent::Char(1)},
      {"Ctrl+Z, on any layout", {"y", "KeyZ", true}, InputEvent::Char(26)},
      {"Ctrl with a digit types nothing", {"1", "Digit1", true}, std::nullopt},
      {"Alt with a letter types nothing", {"e", "KeyE", false, true}, std::nullopt},
      {"AltGr (Ctrl+Alt) types its character", {"@", "KeyQ", true, true}, InputEvent::Char('@')},
      {"the desktop's own shortcuts", {"c", "KeyC", false, false, true}, std::nullopt},
      {"a modifier alone", {"Shift", "ShiftLeft"}, std::nullopt},
      {"a dead key", {"Dead", "BracketLeft"}, std::nullopt},
      {"a key without a PC meaning", {"ContextMenu", "ContextMenu"}, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    const std::optional<InputEvent> got = MapBrowserKey(c.key);
    EXPECT_EQ(Describe(got), Describe(c.expected)) << c.what;
    // EXPECT_EQ does not stop the test on a mismatch, and rows may rightly give no event, so got
    // must be tested before it is dereferenced.
    if (got) {
      EXPECT_EQ(got->kind, InputEvent::Kind::Key) << c.what;
    }
  }
}

}  // namespace
}  // namespace pc
