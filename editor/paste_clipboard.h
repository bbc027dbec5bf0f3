#pragma once
// F5 to F8: the clipboard block put into the picture with its top-left cell on the cursor cell,
// as cut, turned a quarter-turn either way, or mirrored top to bottom. Colour 0 is transparent,
// and whatever falls beyond the picture's right or bottom edge after turning is dropped.
#include <cstdint>

#include "editor/editor_state.h"
#include "picture/byte_stream.h"

namespace zed::editor {

enum class PasteMode : std::uint8_t {
  Paste,     // as cut
  Paste90,   // a quarter-turn clockwise: the top row becomes the right-hand column
  Paste180,  // mirrored top to bottom: the rows in reverse order, each still left to right
  Paste270,  // a quarter-turn counter-clockwise: the top row becomes the left-hand column
};

// False, after the clipboard tone and with nothing changed or redrawn, when the clipboard file
// cannot be opened (missing, or no file but a pipe, a socket or a device) or one of its first
// three lines is longer than any cut writes. Otherwise the block is pasted and both views are
// repainted.
bool PasteClipboard(EditorState& s, PasteMode mode);

// The reading half of a paste, on a clipboard file opened at its start: the block's size from
// lines 2 and 3 (kept in AnchorX and AnchorY) and its cells into the picture. Draws nothing.
// False, with nothing changed, when a line runs past kMaxLineLength.
bool ReadClipboardBlock(EditorState& s, picture::ByteSource& source, PasteMode mode);

}  // namespace zed::editor
