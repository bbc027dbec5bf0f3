#pragma once
// Steps the file commands share: the failure tone, the name and size boxes, and the redraw of a
// picture whose size may have changed.
#include <string_view>

#include "editor/editor_state.h"

namespace zed::editor {

// 500 Hz for 300 ms: a picture or backup file could not be opened, created, renamed or erased.
// `words` say it to a screen reader first.
void FailureBeep(std::string_view words);

// FileName in colour 2 at the name box, over whatever stands there (the box is not cleared):
// the file's own name, as much as fits. The window title follows.
void DrawFileName(const EditorState& s);

// Why a file that opened could not be loaded.
inline constexpr const char* kNotAPicture =
    "not a picture the editor can load (a line longer than 64 KiB, a width or height that is "
    "not a number from 1 to 32767, or it could not be read to its end)";

// "PROGRAM: NAME: why" on standard error, NAME as the user gave it (code page 866).
void ReportStartupFile(std::string_view program, std::string_view name, std::string_view why);

// The window title for the picture's name.
void ShowTitle(const EditorState& s);

// The name box cleared and FileName drawn again, as after a failure.
void ShowFileNameAgain(const EditorState& s);

// Both size boxes cleared and the size drawn in colour 2.
void ShowPictureSize(const EditorState& s);

// After the size and the cells are in place: both views, the cursor pulled inside and the mouse
// range, the cursor outline and the cell status. The geometry must be recomputed first.
void ShowResizedPicture(EditorState& s);

}  // namespace zed::editor
