#pragma once
// Save As and Save with a backup. A failure shows only as the 500 Hz tone; the picture in memory,
// its size and FileName then stay as they were.
#include <string>
#include <string_view>

#include "editor_state.h"

namespace zed {

// True when the picture was written and the key tests go on (with LastKey = Enter); false after
// a cancel or a failure, for the top of the editing loop.
bool SaveAs(EditorState& s);

// Saves over FileName, the previous file kept under BackupFileName. Only for a titled picture.
// True when the tests go on; false after a failure.
bool SaveWithBackup(EditorState& s);

// FileName with its last four characters replaced by ".BAK"; ".BAK" alone for a name of four
// characters or fewer.
std::string BackupFileName(std::string_view fileName);

}  // namespace zed
