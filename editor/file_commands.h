#pragma once
// The file keys' commands.
#include "editor_state.h"

namespace zed {

// A new width and height typed into the size boxes; no cell changes. Cannot be cancelled.
void FormatPicture(EditorState& s);

}  // namespace zed
