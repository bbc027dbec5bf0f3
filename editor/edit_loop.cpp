#include "edit_loop.h"

#include <utility>

#include "color_view_keys.h"
#include "cut_to_clipboard.h"
#include "file_commands.h"
#include "graph.h"
#include "keyboard.h"
#include "mouse_driver.h"
#include "paste_clipboard.h"
#include "rectangle_tools.h"
#include "rendering.h"
#include "startup.h"
#include "textutil.h"
#include "undo_redo.h"
#include "view_geometry.h"

namespace zed {
namespace {

constexpr std::uint8_t kEsc = 27;

// Mouse driver function 3, then the cursor follows the cell under the mouse and the buttons
// paint it. Nothing is drawn while the mouse stays inside one cell and no button is down.
void PollMouse(EditorState& s) {
  s.MouseRegs.AX = 3;
  pc::Int33(s.MouseRegs);
  const std::uint8_t column = MouseToCell(s.MouseRegs.CX, s.MouseStep, s.PicWidth);
  const std::uint8_t row = MouseToCell(s.MouseRegs.DX, s.MouseStep, s.PicHeight);
  if (column != s.CursorX || row != s.CursorY) {
    EraseCursor(s);
    s.CursorX = column;
    s.CursorY = row;
    DrawCursor(s);
    ShowCellStatus(s);
  }
  const auto buttons = static_cast<std::uint8_t>(s.MouseRegs.BX & 0xFF);
  TrackStroke(s, buttons);
  if (textutil::TestBit(buttons, 0)) PaintCursorCell(s, s.CurrentColor);
  // With both buttons down the cell ends as 0.
  if (textutil::TestBit(buttons, 1)) PaintCursorCell(s, 0);
}

constexpr std::pair<std::uint8_t, PasteMode> kPasteKeys[] = {
    {pc::scan::F5, PasteMode::Paste},
    {pc::scan::F6, PasteMode::Paste90},
    {pc::scan::F7, PasteMode::Paste180},
    {pc::scan::F8, PasteMode::Paste270},
};

bool KeyIs(const EditorState& s, char a, char b) {
  return s.LastKey == static_cast<std::uint8_t>(a) || s.LastKey == static_cast<std::uint8_t>(b);
}

// The tests on the scan code of a key without a character.
DispatchEnd DispatchScanCode(EditorState& s) {
  namespace scan = pc::scan;
  if (s.LastKey == scan::Down) StepColor(s, +1);
  if (s.LastKey == scan::PgDn) StepColor(s, +24);
  if (s.LastKey == scan::Up) StepColor(s, -1);
  if (s.LastKey == scan::PgUp) StepColor(s, -24);
  if (s.LastKey == scan::Left) ChangeMouseStep(s, +1);
  if (s.LastKey == scan::Right) ChangeMouseStep(s, -1);
  // A key that cancels a selection runs no command of its own, even when its code is that of a
  // later test: what the user pressed to get out must not start something else.
  if (s.LastKey == scan::F9 && !CutToClipboard(s)) return FinishDispatch(s);
  for (const auto& [key, mode] : kPasteKeys)
    if (s.LastKey == key && !PasteClipboard(s, mode)) return DispatchEnd::TopOfEditLoop;
  if (s.LastKey == scan::F3 && !LineAndBar(s)) return FinishDispatch(s);
  if (s.LastKey == scan::F2) ReChangeCol(s);
  if (s.LastKey == scan::F1) GetColor(s);
  if (s.LastKey == scan::F4) FillBar(s);
  return FinishDispatch(s);
}

}  // namespace

void EditLoop(EditorState& s) {
  for (;;) {
    EndStep(s);  // what the last key changed, however it ended, is one step
    s.LoopStarted = 1;  // the top of the loop
    do {
      PollMouse(s);
    } while (!pc::KeyPressed());
    s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
    if (DispatchKey(s) == DispatchEnd::NewPictureCycle) return;
  }
}

void PaintCursorCell(EditorState& s, std::uint8_t color) {
  std::uint8_t& cell = s.PictureGrid[s.CursorX][s.CursorY];
  s.ScratchInt = 0;
  if (cell == color) s.ScratchInt = 1;
  cell = color;
  pc::SetFillStyle(pc::SolidFill, cell);
  const pc::PixelRect inner = EditInterior(s, s.CursorX, s.CursorY);
  pc::Bar(inner.x1, inner.y1, inner.x2, inner.y2);
  const pc::PixelRect square = PreviewSquare(s, s.CursorX, s.CursorY);
  pc::Bar(square.x1, square.y1, square.x2, square.y2);
  if (s.ScratchInt == 0) ShowCellStatus(s);
}

DispatchEnd DispatchKey(EditorState& s) {
  BeginKeyStep(s);
  // Load As always ends at the top of the loop; Save As and Save there after a cancel or a
  // failure. Otherwise the tests go on, after Save As and Format with LastKey = Enter, which no
  // later test takes.
  if (KeyIs(s, 'l', 'L')) {
    LoadAs(s);
    return DispatchEnd::TopOfEditLoop;
  }
  if (KeyIs(s, 's', 'S') && !SaveAs(s)) return DispatchEnd::TopOfEditLoop;
  if (KeyIs(s, 'r', 'R') && !s.FileName.empty() && !SaveWithBackup(s))
    return DispatchEnd::TopOfEditLoop;
  if (KeyIs(s, '-', '_')) ZoomPreview(s, -1);
  if (KeyIs(s, '+', '=')) ZoomPreview(s, +1);
  if (KeyIs(s, 'f', 'F')) FormatPicture(s);
  if (KeyIs(s, 'n', 'N')) return DispatchEnd::NewPictureCycle;
  if (KeyIs(s, 'e', 'E') || s.LastKey == kEsc) ExitSequence(s);
  // With nothing to undo or redo, nothing at all happens.
  if (s.LastKey == kUndoKey) return UndoStep(s) ? FinishDispatch(s) : DispatchEnd::TopOfEditLoop;
  if (s.LastKey == kRedoKey) return RedoStep(s) ? FinishDispatch(s) : DispatchEnd::TopOfEditLoop;
  // A typed character never reaches the scan-code tests: "=" zooms, while F3 (0, 61) does not.
  if (s.LastKey != 0) return FinishDispatch(s);
  s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
  return DispatchScanCode(s);
}

DispatchEnd FinishDispatch(EditorState& s) {
  DrawCursor(s);
  ShowCellStatus(s);
  return DispatchEnd::TopOfEditLoop;
}

}  // namespace zed
