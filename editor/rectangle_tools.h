#pragma once
// The two tools that paint a spanned rectangle in the current colour (0 included: nothing is
// transparent here).
#include "editor/editor_state.h"

namespace zed::editor {

// F3: the border of the rectangle, one cell wide (a line for one row or column, a solid bar for
// two). Returns whether the selection was confirmed; confirmed or not, both views are repainted
// and the frames taken off.
bool LineAndBar(EditorState& s);

// F4: every cell of the rectangle; otherwise as LineAndBar.
bool FillBar(EditorState& s);

}  // namespace zed::editor
