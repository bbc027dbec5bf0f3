#pragma once
// Loading a picture: Load As and the load of a picture named on the command line. A failure
// shows only as the 500 Hz tone; the picture in memory, its size and FileName then stay as they
// were.
#include <string_view>

#include "editor/editor_state.h"

namespace zed::editor {

// In the first picture cycle of a run started with an argument: loads the picture it names
// (upper-cased, no extension added). Ends at the top of the editing loop.
void LoadStartupFile(EditorState& s);

// A typed name + ".ZED" replaces the picture. Ends at the top of the editing loop in every case.
void LoadAs(EditorState& s);

// A file handed to the editor from outside (dropped on its window, opened with it): `name`
// (code page 866, upper-cased as the command line's picture name is, no extension added) is read
// as Load As reads its file, with the same refusal tone, name box and title. A picture with
// unsaved changes is kept as a recovered picture before it is replaced; where that fails, it
// stays and the tone sounds.
void OpenHandedFile(EditorState& s, std::string_view name);

}  // namespace zed::editor
