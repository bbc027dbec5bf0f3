#pragma once
// Format: a new picture size.
#include "editor/editor_state.h"

namespace zed::editor {

// A new width and height typed into the size boxes; no cell changes. Cannot be cancelled.
void FormatPicture(EditorState& s);

}  // namespace zed::editor
