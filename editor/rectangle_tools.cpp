#include "editor/rectangle_tools.h"

#include <cstdint>

#include "editor/announcements.h"
#include "editor/rectangle_selection.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "pc/keyboard.h"

namespace zed::editor {
namespace {

constexpr std::uint8_t kLineAndBarFrame = 62;
constexpr std::uint8_t kFillBarFrame = 92;

void PaintRow(EditorState& s, int y) {
  for (int x = s.AnchorX; x <= s.CursorX; ++x) s.PictureGrid[x][y] = s.CurrentColor;
}

void PaintColumn(EditorState& s, int x) {
  for (int y = s.AnchorY; y <= s.CursorY; ++y) s.PictureGrid[x][y] = s.CurrentColor;
}

}  // namespace

bool LineAndBar(EditorState& s) {
  AnnounceCommand("Line & Bar: span the rectangle, F3 again to draw its border");
  const bool confirmed = TrackSelection(s, kLineAndBarFrame, /*innerFrame=*/true, pc::scan::F3);
  AnnounceSelectionEnd(s, confirmed, "Line & Bar drawn, ", "Line & Bar cancelled");
  if (confirmed) {
    PaintRow(s, s.AnchorY);     // top edge
    PaintRow(s, s.CursorY);     // bottom edge
    PaintColumn(s, s.AnchorX);  // left edge
    PaintColumn(s, s.CursorX);  // right edge
  }
  // The frames lie on grid lines, which repainting the cells leaves alone: drawn in the grid
  // colour afterwards they restore the grid.
  RepaintCells(s);
  DrawSelectionFrame(s, GridColor);
  DrawInnerFrame(s, GridColor);
  return confirmed;
}

bool FillBar(EditorState& s) {
  AnnounceCommand("Fill Bar: span the rectangle, F4 again to fill");
  const bool confirmed = TrackSelection(s, kFillBarFrame, /*innerFrame=*/false, pc::scan::F4);
  AnnounceSelectionEnd(s, confirmed, "Fill Bar filled, ", "Fill Bar cancelled");
  if (confirmed)
    for (int x = s.AnchorX; x <= s.CursorX; ++x) PaintColumn(s, x);
  RepaintCells(s);
  DrawSelectionFrame(s, GridColor);
  return confirmed;
}

}  // namespace zed::editor
