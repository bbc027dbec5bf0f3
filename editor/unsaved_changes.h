#pragma once
// Whether exiting now would lose something painted: the picture differs from what the last load
// or save put on the disk (an undo back to that state loses nothing), and it is not a blank
// untitled picture (a start, a New).
#include "editor/editor_state.h"

namespace zed::editor {

// The picture as it now stands is what its file holds: after a load or a save.
void NoteSavedPicture(EditorState& s);

bool HasUnsavedChanges(const EditorState& s);

}  // namespace zed::editor
