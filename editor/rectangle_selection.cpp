#include "editor/rectangle_selection.h"

#include "editor/announcements.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

namespace zed::editor {
namespace {

void DrawFrames(const EditorState& s, std::uint8_t color, bool innerFrame) {
  DrawSelectionFrame(s, color);
  if (innerFrame) DrawInnerFrame(s, color);
}

// The moving corner's cell as the frames last showed it; 0, 0 before the first.
struct HandledCell {
  std::uint8_t x = 0, y = 0;
};

// One poll of the mouse. The frames are redrawn only when the moving corner enters another cell
// than the one last handled, so a resting mouse draws nothing.
void TrackMovingCorner(EditorState& s, std::uint8_t frameColor, bool innerFrame, HandledCell& last) {
  s.MouseRegs.AX = 3;
  pc::Int33(s.MouseRegs);
  const std::uint8_t column = MouseToCell(s.MouseRegs.CX, s.MouseStep, s.PicWidth);
  const std::uint8_t row = MouseToCell(s.MouseRegs.DX, s.MouseStep, s.PicHeight);
  // The anchor stays the top-left corner: a move left of or above it freezes the corner, even
  // along the other axis.
  if (column < s.AnchorX || row < s.AnchorY) return;
  if (column == last.x && row == last.y) return;
  DrawFrames(s, GridColor, innerFrame);
  s.CursorX = column;
  s.CursorY = row;
  last = {column, row};
  DrawFrames(s, frameColor, innerFrame);
  ShowCellStatus(s);
}

}  // namespace

bool TrackSelection(EditorState& s, std::uint8_t frameColor, bool innerFrame, std::uint8_t ownScanCode) {
  s.AnchorX = s.CursorX;
  s.AnchorY = s.CursorY;
  // No cell handled yet (cells count from 1): the frame replaces the cursor outline at the first
  // poll, before the mouse moves, so the user sees at once that a selection runs.
  HandledCell last;
  do {
    TrackMovingCorner(s, frameColor, innerFrame, last);
  } while (!pc::KeyPressed());
  s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
  if (s.LastKey != 0) return false;
  s.LastKey = static_cast<std::uint8_t>(pc::ReadKey());
  return s.LastKey == ownScanCode;
}

void AnnounceSelectionEnd(const EditorState& s, bool confirmed, std::string_view done,
                          std::string_view cancelled) {
  if (!confirmed) {
    AnnounceCommand(cancelled);
    return;
  }
  AnnounceCommand(std::string(done) +
                  SpokenSize(s.CursorX - s.AnchorX + 1, s.CursorY - s.AnchorY + 1));
}

void DrawInnerFrame(const EditorState& s, std::uint8_t color) {
  const int size = s.CellSize;
  pc::SetColor(color);
  pc::Rectangle(size * s.AnchorX, size * s.AnchorY, size * (s.CursorX - 1), size * (s.CursorY - 1));
}

}  // namespace zed::editor
