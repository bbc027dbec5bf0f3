#pragma once
// The start of every picture: at start-up and for each New.
#include "editor/editor_state.h"

namespace zed::editor {

// Empties the file name and the whole grid, shows "(Untitled)" and the size, recomputes the
// geometry and draws the picture and the cell status. Size, current colour, MouseStep and the
// (clamped) cursor are kept. The caller then enters the editing loop at its top.
void NewPicture(EditorState& s);

// One picture cycle after another: NewPicture, then the editing loop until a key asks for the
// next cycle. Never returns; the exit key ends the program.
[[noreturn]] void RunPictureCycles(EditorState& s);

}  // namespace zed::editor
