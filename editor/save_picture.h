#pragma once
// The file keys' commands: Load As, Save As, Save with a backup, Format, and the load of a
// picture named on the command line. Failures show only as the 500 Hz tone; the picture in
// memory, its size and FileName then stay as they were.
#include <string>
#include <string_view>

#include "editor_state.h"

namespace zed {

// In the first picture cycle of a run started with an argument: loads the picture it names
// (upper-cased, no extension added). Ends at the top of the editing loop.
void LoadStartupFile(EditorState& s);

// A typed name + ".ZED" replaces the picture. Ends at the top of the editing loop in every case.
void LoadAs(EditorState& s);

// True when the picture was written and the key tests go on (with LastKey = Enter); false after
// a cancel or a failure, for the top of the editing loop.
bool SaveAs(EditorState& s);

// Saves over FileName, the previous file kept under BackupFileName. Only for a titled picture.
// True when the tests go on; false after a failure.
bool SaveWithBackup(EditorState& s);

// FileName with its last four characters replaced by ".BAK"; ".BAK" alone for a name of four
// characters or fewer.
std::string BackupFileName(std::string_view fileName);

// A new width and height typed into the size boxes; no cell changes. Cannot be cancelled.
void FormatPicture(EditorState& s);

}  // namespace zed
