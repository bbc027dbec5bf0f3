#pragma once
// Every picture-dependent pixel of the editor screen: the enlarged picture with its grid, the
// preview, the cursor outline, the selection frame and the two status groups. None of these
// changes the editor's state; the callers decide when to redraw.
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/screen_layout.h"

namespace zed::editor {

// What DrawEditArea draws.
enum class EditAreaMode : std::uint8_t {
  Interiors,  // only the cell interiors: the grid and any outline on it (cursor, selection frame) stay
  Whole,      // the margins, the grid and every cell
};
void DrawEditArea(const EditorState& s, EditAreaMode mode);
void DrawPreview(const EditorState& s);
// The cells in both views after a command changed them in place: the edit area's interiors, then
// the preview.
void RepaintCells(const EditorState& s);
void DrawCursor(const EditorState& s);
void EraseCursor(const EditorState& s);
// The outline around the cells from the anchor to the cursor, on the grid lines.
void DrawSelectionFrame(const EditorState& s, std::uint8_t color);
// Column, row and colour of the cursor cell, with its swatch.
void ShowCellStatus(const EditorState& s);
// The current colour's number and swatch and the two markers beside the palette strip.
void ShowColorStatus(const EditorState& s);
// A bar over one box of the screen map in the standing fill.
void FillBox(const pc::PixelRect& b);

}  // namespace zed::editor
