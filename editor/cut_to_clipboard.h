#pragma once
// F9: a spanned rectangle of cells copied into the clipboard file. The picture keeps its cells.
#include "editor/editor_state.h"

namespace zed::editor {

// Returns whether the selection was confirmed. A confirmed cut replaces the whole clipboard file,
// or, when it cannot be written, leaves it as it was and sounds the clipboard tone; the frame is
// taken off the screen in every case.
bool CutToClipboard(EditorState& s);

}  // namespace zed::editor
