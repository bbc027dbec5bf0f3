#pragma once
// The editing loop: mouse polling, cursor tracking, painting with the buttons, and the ordered
// key tests that hand each key to its command.
#include <cstdint>

#include "editor/editor_state.h"

namespace zed::editor {

// Where the handling of one key leaves the loop. A command that ends "at the top of the loop"
// or in "a new picture cycle" says so by this result instead of jumping there, so that a long
// session never deepens the stack.
enum class DispatchEnd : std::uint8_t {
  TopOfEditLoop,
  NewPictureCycle,
};

// Polls until a key asks for a new picture cycle, then returns to the cycle that entered it.
// The exit key ends the program from inside.
void EditLoop(EditorState& s);

// Stores `color` in the cursor cell and repaints it in both views; the cell status is redrawn
// only when the cell's colour changed.
void PaintCursorCell(EditorState& s, std::uint8_t color);

// Runs the key tests on LastKey.
DispatchEnd DispatchKey(EditorState& s);

// The common end of the key tests: puts the cursor outline back (a command may have painted
// over it) and refreshes the cell status.
DispatchEnd FinishDispatch(EditorState& s);

}  // namespace zed::editor
