#pragma once
// Spanning a rectangle of cells with the mouse, shared by the cut and the two rectangle tools.
// The cursor cell when the command's key was pressed is the fixed top-left corner (the anchor);
// the mouse moves the bottom-right corner, and a frame follows it on the edit area until the
// next key ends the selection.
#include <cstdint>
#include <string_view>

#include "editor/editor_state.h"

namespace zed::editor {

// Tracks the moving corner until a key is pressed; true when that key was the extended key
// `ownScanCode` (the command's own), false for any other key, which cancels. On return the
// rectangle is AnchorX..CursorX x AnchorY..CursorY, LastKey holds the key that ended it (the scan
// code after a 0), and the frame of the last rectangle, in `frameColor` (with `innerFrame` also
// the inner frame), is on the screen for the caller to take off. The buttons paint nothing.
bool TrackSelection(EditorState& s, std::uint8_t frameColor, bool innerFrame, std::uint8_t ownScanCode);

// Tells a screen reader how the selection ended: `done` followed by the rectangle's size when
// confirmed, `cancelled` otherwise.
void AnnounceSelectionEnd(const EditorState& s, bool confirmed, std::string_view done,
                          std::string_view cancelled);

// The outline along the grid lines around the cells strictly inside the selection. For a
// selection one or two cells wide (or high) its corners cross or meet, which draws the column's
// own edges or its middle line.
void DrawInnerFrame(const EditorState& s, std::uint8_t color);

}  // namespace zed::editor
