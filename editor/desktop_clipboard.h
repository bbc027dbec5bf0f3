#pragma once
// Ctrl+V: a block from the desktop's clipboard (cut in another ZEDcells, copied as its text form
// or as an image elsewhere) becomes the clipboard file, which F5 to F8 then paste as ever.
#include "editor/editor_state.h"

namespace zed::editor {

inline constexpr std::uint8_t kDesktopClipboardKey = 22;  // Ctrl+V

// True once the clipboard file holds the block. False, after the clipboard tone and with the
// file as it was, when the desktop's clipboard holds no block or the file cannot be written.
// Changes no cell and draws nothing.
bool TakeDesktopClipboard(EditorState& s);

}  // namespace zed::editor
