#include "editor/edit_loop.h"

#include <optional>

#include "editor/key_bindings.h"
#include "editor/load_picture.h"
#include "editor/rendering.h"
#include "editor/undo_redo.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "pc/handed_file.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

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

// Runs the tests of one kind in table order on LastKey as each finds it (a command may leave
// another key there); the first command that does not go on ends the dispatch.
std::optional<DispatchEnd> RunKeyTests(EditorState& s, KeyKind kind) {
  for (const KeyBinding& binding : KeyBindings()) {
    if (binding.kind != kind || !binding.Takes(s.LastKey)) continue;
    switch (binding.run(s)) {
      case KeyThen::NextTest:
        break;
      case KeyThen::FinishDispatch:
        return FinishDispatch(s);
      case KeyThen::TopOfEditLoop:
        return DispatchEnd::TopOfEditLoop;
      case KeyThen::NewPictureCycle:
        return DispatchEnd::NewPictureCycle;
    }
  }
  return std::nullopt;
}

}  // namespace

void EditLoop(EditorState& s) {
  for (;;) {
    EndStep(s);  // what the last key changed, however it ended, is one step
    // A file handed to the editor is looked for at every turn, so that it comes in its place
    // among the keys and the mouse.
    std::optional<std::string> handed;
    do {
      handed = pc::TakeHandedFile();
      if (handed) break;
      PollMouse(s);
    } while (!pc::KeyPressed());
    if (handed) {
      BeginWholePictureStep(s);
      OpenHandedFile(s, *handed);
      continue;  // at the top of the loop, as a load ends
    }
    s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
    if (DispatchKey(s) == DispatchEnd::NewPictureCycle) return;
  }
}

void PaintCursorCell(EditorState& s, std::uint8_t color) {
  std::uint8_t& cell = s.PictureGrid[s.CursorX][s.CursorY];
  const bool unchanged = cell == color;
  cell = color;
  pc::SetFillStyle(pc::SolidFill, cell);
  const pc::PixelRect inner = EditInterior(s, s.CursorX, s.CursorY);
  pc::Bar(inner.x1, inner.y1, inner.x2, inner.y2);
  const pc::PixelRect square = PreviewSquare(s, s.CursorX, s.CursorY);
  pc::Bar(square.x1, square.y1, square.x2, square.y2);
  if (!unchanged) ShowCellStatus(s);
}

DispatchEnd DispatchKey(EditorState& s) {
  BeginKeyStep(s);
  if (const auto end = RunKeyTests(s, KeyKind::Character)) return *end;
  // A typed character never reaches the scan-code tests: "=" zooms, while F3 (0, 61) does not.
  if (s.LastKey != 0) return FinishDispatch(s);
  s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
  if (const auto end = RunKeyTests(s, KeyKind::ScanCode)) return *end;
  return FinishDispatch(s);
}

DispatchEnd FinishDispatch(EditorState& s) {
  DrawCursor(s);
  ShowCellStatus(s);
  return DispatchEnd::TopOfEditLoop;
}

}  // namespace zed::editor
