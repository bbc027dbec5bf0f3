#pragma once
// Undo and redo of the picture's changes: the hooks by which the editing loop and the key
// dispatch make each change one step of the history, and the two commands.
#include <cstdint>

#include "editor/editor_state.h"

namespace zed::editor {

inline constexpr std::uint8_t kUndoKey = 26;  // Ctrl+Z
inline constexpr std::uint8_t kRedoKey = 25;  // Ctrl+Y

// At the start of a key's dispatch: ends a stroke still held and notes the picture before the
// key's command. Saving is no step, and undo and redo move through the steps instead.
void BeginKeyStep(EditorState& s);

// Before a handed file replaces the picture: the picture with its size and boxes, as a load's.
void BeginWholePictureStep(EditorState& s);

// At each poll of the editing loop: pressing a button begins a stroke, letting go of both ends
// it, so a stroke is one step whatever cells it crossed.
void TrackStroke(EditorState& s, std::uint8_t buttons);

// At the top of the editing loop: what the last command changed becomes a step.
void EndStep(EditorState& s);

// Ctrl+Z and Ctrl+Y: the picture, its size and name, the preview and the name and size boxes as
// they were; the cursor under the mouse and the mouse range for the size. False, with nothing
// drawn and no sound, when there is nothing to undo or redo.
bool UndoStep(EditorState& s);
bool RedoStep(EditorState& s);

}  // namespace zed::editor
