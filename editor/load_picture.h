#pragma once
// Loading a picture: Load As and the load of a picture named on the command line. A failure
// shows only as the 500 Hz tone; the picture in memory, its size and FileName then stay as they
// were.
#include "editor/editor_state.h"

namespace zed::editor {

// In the first picture cycle of a run started with an argument: loads the picture it names
// (upper-cased, no extension added). Ends at the top of the editing loop.
void LoadStartupFile(EditorState& s);

// A typed name + ".ZED" replaces the picture. Ends at the top of the editing loop in every case.
void LoadAs(EditorState& s);

}  // namespace zed::editor
