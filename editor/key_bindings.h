#pragma once
// Every key the editor takes, in the order the key tests run: its codes, the command it runs and
// where the key tests go on afterwards, what one undo step of it holds, the group it belongs to
// and its line in the legend. The dispatch (edit_loop.cpp), the undo steps (undo_redo.cpp) and
// the legend (fixed_screen.cpp) all read this table; a new command is its function, in the source
// of its concern, and one row here.
//
// The character tests run first, on the key as read. Only a 0 (a key without a character)
// leads to reading its scan code and to the scan-code tests, so a typed "=" never meets F3,
// whose scan code is the same number.
#include <array>
#include <cstdint>
#include <span>

#include "editor/color_view_keys.h"
#include "editor/cut_to_clipboard.h"
#include "editor/desktop_clipboard.h"
#include "editor/editor_state.h"
#include "editor/format_picture.h"
#include "editor/load_picture.h"
#include "editor/paste_clipboard.h"
#include "editor/rectangle_tools.h"
#include "editor/save_picture.h"
#include "editor/startup.h"
#include "editor/undo_redo.h"
#include "pc/keyboard.h"

namespace zed::editor {

enum class KeyKind : std::uint8_t {
  Character,  // the character ReadKey returns
  ScanCode,   // the scan code that follows a 0
};

// What the history keeps of the key's change as one undo step.
enum class UndoKind : std::uint8_t {
  Cells,         // the cells it repaints
  WholePicture,  // the picture, its size and name and the name and size boxes
  None,          // moves through the history itself
  Save,          // changes no cell: no step
};

// What kind of command a key starts: what it reads besides the key, what it touches.
enum class KeyGroup : std::uint8_t {
  ColorAndView,  // at once, nothing more read: colour, cursor speed, zoom, Get Color, ReChangeCol
  NameEntry,     // a name typed into the name box, then a file read or written
  SizeEntry,     // a size typed into the size boxes
  Save,          // the picture written to its own file
  NewPicture,
  Exit,
  History,       // undo and redo
  Selection,     // a rectangle spanned with the mouse and confirmed with the same key
  Paste,         // the clipboard file put at the cursor
  DesktopClipboard,  // a block taken from the desktop's clipboard into the clipboard file
};

// How the key tests go on after a command.
enum class KeyThen : std::uint8_t {
  NextTest,         // the following tests run on LastKey as the command left it
  FinishDispatch,   // the common end: cursor outline and cell status drawn again
  TopOfEditLoop,    // straight back to polling, nothing more drawn
  NewPictureCycle,  // a new picture
};

// What a row runs: the command function itself, given the arguments its key adds, and where the
// key tests go on after it.
// Then: always to kThen, whatever the command reports.
template <KeyThen kThen, auto kCommand, auto... kArgs>
KeyThen Then(EditorState& s) {
  kCommand(s, kArgs...);
  return kThen;
}
// Either: to kDone when the command reports true, to kOtherwise when it reports false.
template <KeyThen kDone, KeyThen kOtherwise, auto kCommand, auto... kArgs>
KeyThen Either(EditorState& s) {
  return kCommand(s, kArgs...) ? kDone : kOtherwise;
}
// No command of its own: the key only says where the tests go.
template <KeyThen kThen>
KeyThen GoTo(EditorState&) {
  return kThen;
}
// The command ends the program.
template <auto kCommand>
[[noreturn]] KeyThen Ends(EditorState& s) {
  kCommand(s);
}

struct KeyBinding {
  const char* command;
  KeyKind kind;
  std::array<std::uint8_t, 3> codes;  // unused places 0 (no key has code 0)
  KeyThen (*run)(EditorState&);
  UndoKind undo;
  KeyGroup group;
  int legendRow;  // -1: not in the legend
  const char* legend;

  constexpr bool Takes(std::uint8_t key) const {
    for (std::uint8_t c : codes)
      if (c != 0 && c == key) return true;
    return false;
  }
};

namespace key_codes {
constexpr std::uint8_t Esc = 27;
constexpr std::uint8_t Char(char c) { return static_cast<std::uint8_t>(c); }
}  // namespace key_codes

// clang-format off
namespace key_table {
using enum KeyThen;

inline constexpr KeyBinding kKeyBindings[] = {
  // Characters.
  {"LoadAs",         KeyKind::Character, {key_codes::Char('l'), key_codes::Char('L')},
   Then<TopOfEditLoop, LoadAs>,
   UndoKind::WholePicture, KeyGroup::NameEntry,    1, "L  Load As"},
  // A saved name leaves Enter in LastKey, which no later test takes.
  {"SaveAs",         KeyKind::Character, {key_codes::Char('s'), key_codes::Char('S')},
   Either<NextTest, TopOfEditLoop, SaveAs>,
   UndoKind::Save,         KeyGroup::NameEntry,    2, "S  Save As"},
  {"SaveWithBackup", KeyKind::Character, {key_codes::Char('r'), key_codes::Char('R')},
   Either<NextTest, TopOfEditLoop, SaveWithBackup>,
   UndoKind::Save,         KeyGroup::Save,         3, "R  Save"},
  {"ZoomOut",        KeyKind::Character, {key_codes::Char('-'), key_codes::Char('_')},
   Then<NextTest, ZoomPreview, -1>,
   UndoKind::Cells,        KeyGroup::ColorAndView, 15, "-  Zoom (-)"},
  {"ZoomIn",         KeyKind::Character, {key_codes::Char('+'), key_codes::Char('=')},
   Then<NextTest, ZoomPreview, +1>,
   UndoKind::Cells,        KeyGroup::ColorAndView, 16, "+  Zoom (+)"},
  // Ends with Enter in LastKey, as Save As does.
  {"FormatPicture",  KeyKind::Character, {key_codes::Char('f'), key_codes::Char('F')},
   Then<NextTest, FormatPicture>,
   UndoKind::WholePicture, KeyGroup::SizeEntry,    5, "F  Format"},
  {"NewPicture",     KeyKind::Character, {key_codes::Char('n'), key_codes::Char('N')},
   GoTo<NewPictureCycle>,
   UndoKind::WholePicture, KeyGroup::NewPicture,   0, "N  New Pichure"},
  {"Exit",           KeyKind::Character, {key_codes::Char('e'), key_codes::Char('E'), key_codes::Esc},
   Ends<ExitSequence>,
   UndoKind::Cells,        KeyGroup::Exit,         4, "E  Exit"},
  // With nothing to undo or redo, nothing at all happens.
  {"Undo",           KeyKind::Character, {kUndoKey},
   Either<FinishDispatch, TopOfEditLoop, UndoStep>,
   UndoKind::None,         KeyGroup::History,      -1, nullptr},
  {"Redo",           KeyKind::Character, {kRedoKey},
   Either<FinishDispatch, TopOfEditLoop, RedoStep>,
   UndoKind::None,         KeyGroup::History,      -1, nullptr},
  // Changes no cell; a refusal has sounded the clipboard tone and draws nothing more.
  {"TakeDesktopClipboard", KeyKind::Character, {kDesktopClipboardKey},
   Either<FinishDispatch, TopOfEditLoop, TakeDesktopClipboard>,
   UndoKind::Save,         KeyGroup::DesktopClipboard, -1, nullptr},
  // Scan codes. Their step is opened before the scan code is read, on the 0: always of cells.
  {"ColorDown",      KeyKind::ScanCode, {pc::scan::Down},  Then<NextTest, StepColor, +1>,
   UndoKind::Cells, KeyGroup::ColorAndView, 19, "Dk Color (-1)"},
  {"ColorDownPage",  KeyKind::ScanCode, {pc::scan::PgDn},  Then<NextTest, StepColor, +24>,
   UndoKind::Cells, KeyGroup::ColorAndView, 21, "PD Color (-24)"},
  {"ColorUp",        KeyKind::ScanCode, {pc::scan::Up},    Then<NextTest, StepColor, -1>,
   UndoKind::Cells, KeyGroup::ColorAndView, 20, "Uk Color (+1)"},
  {"ColorUpPage",    KeyKind::ScanCode, {pc::scan::PgUp},  Then<NextTest, StepColor, -24>,
   UndoKind::Cells, KeyGroup::ColorAndView, 22, "PU Color (+24)"},
  {"SlowerCursor",   KeyKind::ScanCode, {pc::scan::Left},  Then<NextTest, ChangeMouseStep, +1>,
   UndoKind::Cells, KeyGroup::ColorAndView, 17, "Lk CurSpeed(-)"},
  {"FasterCursor",   KeyKind::ScanCode, {pc::scan::Right}, Then<NextTest, ChangeMouseStep, -1>,
   UndoKind::Cells, KeyGroup::ColorAndView, 18, "Rk CurSpeed(+)"},
  // A key that cancels a selection runs no command of its own, even when its code is that of a
  // later test: what the user pressed to get out must not start something else.
  {"CutToClipboard", KeyKind::ScanCode, {pc::scan::F9},    Either<NextTest, FinishDispatch, CutToClipboard>,
   UndoKind::Cells, KeyGroup::Selection,    14, "F9 Cut Pichure"},
  // A paste whose clipboard file cannot be opened has beeped: nothing more is drawn.
  {"Paste",          KeyKind::ScanCode, {pc::scan::F5},
   Either<NextTest, TopOfEditLoop, PasteClipboard, PasteMode::Paste>,
   UndoKind::Cells, KeyGroup::Paste,        10, "F5 Paste"},
  {"Paste90",        KeyKind::ScanCode, {pc::scan::F6},
   Either<NextTest, TopOfEditLoop, PasteClipboard, PasteMode::Paste90>,
   UndoKind::Cells, KeyGroup::Paste,        11, "F6 Paste 90"},
  {"Paste180",       KeyKind::ScanCode, {pc::scan::F7},
   Either<NextTest, TopOfEditLoop, PasteClipboard, PasteMode::Paste180>,
   UndoKind::Cells, KeyGroup::Paste,        12, "F7 Paste 180"},
  {"Paste270",       KeyKind::ScanCode, {pc::scan::F8},
   Either<NextTest, TopOfEditLoop, PasteClipboard, PasteMode::Paste270>,
   UndoKind::Cells, KeyGroup::Paste,        13, "F8 Paste 270"},
  {"LineAndBar",     KeyKind::ScanCode, {pc::scan::F3},    Either<NextTest, FinishDispatch, LineAndBar>,
   UndoKind::Cells, KeyGroup::Selection,    8, "F3 Line & Bar"},
  {"ReChangeCol",    KeyKind::ScanCode, {pc::scan::F2},    Then<NextTest, ReChangeCol>,
   UndoKind::Cells, KeyGroup::ColorAndView, 7, "F2 ReChangeCol"},
  {"GetColor",       KeyKind::ScanCode, {pc::scan::F1},    Then<NextTest, GetColor>,
   UndoKind::Cells, KeyGroup::ColorAndView, 6, "F1 Get Color"},
  // The last test: whether its selection was confirmed or not, the dispatch ends.
  {"FillBar",        KeyKind::ScanCode, {pc::scan::F4},    Then<NextTest, FillBar>,
   UndoKind::Cells, KeyGroup::Selection,    9, "F4 Fill Bar"},
};

}  // namespace key_table
// clang-format on

using key_table::kKeyBindings;
inline constexpr std::span<const KeyBinding> KeyBindings() { return kKeyBindings; }

// The binding that takes `key` of `kind`; nullptr for a key no test takes.
constexpr const KeyBinding* FindBinding(KeyKind kind, std::uint8_t key) {
  for (const KeyBinding& b : kKeyBindings)
    if (b.kind == kind && b.Takes(key)) return &b;
  return nullptr;
}

// The undo step a key read at the top of the loop opens: that of its character test, and of
// cells for a key without a character (its scan code is not read yet) or one no test takes.
constexpr UndoKind UndoKindOfKey(std::uint8_t key) {
  const KeyBinding* b = FindBinding(KeyKind::Character, key);
  return b ? b->undo : UndoKind::Cells;
}

inline constexpr int kLegendRows = 23;

// The legend's texts, top to bottom.
constexpr std::array<const char*, kLegendRows> LegendLines() {
  std::array<const char*, kLegendRows> lines{};
  for (const KeyBinding& b : kKeyBindings)
    if (b.legendRow >= 0) lines[static_cast<std::size_t>(b.legendRow)] = b.legend;
  return lines;
}

namespace key_table_checks {

constexpr bool ScanCodeStepsAreCells() {
  for (const KeyBinding& b : kKeyBindings)
    if (b.kind == KeyKind::ScanCode && b.undo != UndoKind::Cells) return false;
  return true;
}

constexpr bool EveryLegendRowOnce() {
  std::array<int, kLegendRows> seen{};
  for (const KeyBinding& b : kKeyBindings) {
    if (b.legendRow < 0) continue;
    if (b.legendRow >= kLegendRows || b.legend == nullptr) return false;
    ++seen[static_cast<std::size_t>(b.legendRow)];
  }
  for (int n : seen)
    if (n != 1) return false;
  return true;
}

constexpr bool NoKeyTwice() {
  for (int code = 1; code < 256; ++code)
    for (KeyKind kind : {KeyKind::Character, KeyKind::ScanCode}) {
      int n = 0;
      for (const KeyBinding& b : kKeyBindings)
        if (b.kind == kind && b.Takes(static_cast<std::uint8_t>(code))) ++n;
      if (n > 1) return false;
    }
  return true;
}

// All character tests come before the scan-code tests, as they run.
constexpr bool CharactersFirst() {
  bool scan = false;
  for (const KeyBinding& b : kKeyBindings) {
    if (b.kind == KeyKind::ScanCode) scan = true;
    else if (scan) return false;
  }
  return true;
}

static_assert(ScanCodeStepsAreCells(), "a scan-code key's step is opened before its code is read");
static_assert(EveryLegendRowOnce(), "each legend line belongs to exactly one key");
static_assert(NoKeyTwice(), "a key code is taken by one test at most");
static_assert(CharactersFirst(), "the character tests run before the scan-code tests");

}  // namespace key_table_checks

}  // namespace zed::editor
