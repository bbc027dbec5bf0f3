#pragma once
// Recovery files: when the editor ends with changes no save has written, the picture is kept in
// the user's state directory ($XDG_STATE_HOME/zedcells, by default ~/.local/state/zedcells), as
// a picture file named after it and the moment, so that nothing painted is lost at exit. The
// newest kRecoveryKept are kept. `ZEDcells --recover` opens them again.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_state.h"

namespace zed::editor {

inline constexpr std::size_t kRecoveryKept = 20;

// $XDG_STATE_HOME/zedcells when XDG_STATE_HOME is an absolute path, else
// $HOME/.local/state/zedcells; empty when neither variable helps.
std::filesystem::path RecoveryDirectory();

struct RecoveredPicture {
  std::filesystem::path path;
  std::filesystem::file_time_type written;
};

// The recovery files in `dir`, newest first (by their last write; the name breaks a tie).
// Nothing when the directory is not there.
std::vector<RecoveredPicture> ListRecovered(const std::filesystem::path& dir);

// The recovery file's name for a picture named `fileName` (empty: untitled), kept at `when`
// (local time) by process `pid`: "HOUSE-20261221-050102-4711.ZED".
std::string RecoveryFileName(std::string_view fileName, std::time_t when, long pid);

struct KeepResult {
  std::filesystem::path kept;  // empty: not kept
  std::string why;             // why not
};

// Writes the picture as a picture file into `dir` (made with access for the owner only when
// missing, its missing parents too), then removes all but the newest kRecoveryKept there. The
// file gets its recovery name, or when anything stands there already the first free one of
// "NAME-2.ZED", "NAME-3.ZED" and so on: nothing in `dir` is ever replaced or written through.
// Never throws.
KeepResult KeepRecoveryFile(const EditorState& s, const std::filesystem::path& dir);

// At exit, and before a handed file replaces the picture: keeps the picture when it has unsaved
// changes, and says on standard error where it went and how to get it back (or why it could not
// be kept). Nothing kept and no reason when there was nothing to keep.
KeepResult KeepUnsavedPicture(const EditorState& s);

// `ZEDcells --recover --list`: one line per recovery file, newest first, with its date. False
// (and a line on standard error) when the list could not be written.
bool ListRecoveredPictures();

}  // namespace zed::editor
