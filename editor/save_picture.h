#pragma once
// Save As and Save with a backup. A failure shows only as the 500 Hz tone; the picture in memory,
// its size and FileName then stay as they were.
#include "editor/editor_state.h"

namespace zed::editor {

// True when the picture was written and the key tests go on (with LastKey = Enter); false after
// a cancel or a failure, for the top of the editing loop.
bool SaveAs(EditorState& s);

// Saves over FileName, the previous file kept as its backup beside it (backup_name.h). An
// untitled picture has no file of its own: nothing is done, which is no failure.
// True when the tests go on; false after a failure.
bool SaveWithBackup(EditorState& s);

}  // namespace zed::editor
