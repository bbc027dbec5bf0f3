#pragma once
// Recovery files: when the editor ends with changes no save has written, the picture is kept in
// the user's state directory ($XDG_STATE_HOME/zedcells, by default ~/.local/state/zedcells; on
// Windows %LOCALAPPDATA%\zedcells), as a picture file named after it and the moment, so that
// nothing painted is lost at exit. The newest kRecoveryKept are kept. `ZEDcells --recover`
// opens them again.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/directory_handle.h"
#include "editor/editor_state.h"

namespace zed::editor {

inline constexpr std::size_t kRecoveryKept = 20;

// "zedcells" in the user's state directory (pc::UserStateDirectory()); empty when the
// environment names none.
std::filesystem::path RecoveryDirectory();

// The directory the pictures are kept in, opened for the user alone.
struct RecoveryStore {
  pc::DirectoryHandle dir;  // not open: no store to use
  std::string why;          // why not, for standard error; empty when it is open or not made yet
};

// Opens the store `dir` (made, with its missing parents, when `make` says so; access for the
// owner only). Links on the way are followed by the rule for shared directories, but the store
// itself is opened without following a link. Refused when it is a link, is no directory, belongs
// to another user, or others may open it and it cannot be made private (it is made so when it
// can: mode 0700).
RecoveryStore OpenRecoveryStore(const std::filesystem::path& dir, bool make);

struct RecoveredPicture {
  std::filesystem::path path;  // `dir` of the listing and the file's name
  std::chrono::system_clock::time_point written;
};

// The recovery files of the open store, read through it alone and shown as lying in `dir`,
// newest first (by their last write; the name breaks a tie).
std::vector<RecoveredPicture> ListRecovered(const pc::DirectoryHandle& store,
                                            const std::filesystem::path& dir);
// The same for the store at `dir`; nothing when it is not there or is refused.
std::vector<RecoveredPicture> ListRecovered(const std::filesystem::path& dir);

// The recovery file's name for a picture named `fileName` (empty: untitled), kept at `when`
// (local time) by process `pid`: "HOUSE-20261221-050102-4711.ZED".
std::string RecoveryFileName(std::string_view fileName, std::time_t when, long pid);

struct KeepResult {
  std::filesystem::path kept;  // empty: not kept
  std::string why;             // why not
};

// Writes the picture as a picture file into the store `dir` (OpenRecoveryStore, made when
// missing), readable by the user alone (mode 0600), then removes all but the newest
// kRecoveryKept there. The file gets its recovery name, or when anything stands there already
// the first free one of "NAME-2.ZED", "NAME-3.ZED" and so on: nothing in the store is ever
// replaced or written through. Never throws.
KeepResult KeepRecoveryFile(const EditorState& s, const std::filesystem::path& dir);

// At exit, and before a handed file replaces the picture: keeps the picture when it has unsaved
// changes, and says on standard error where it went and how to get it back (or why it could not
// be kept). Nothing kept and no reason when there was nothing to keep.
KeepResult KeepUnsavedPicture(const EditorState& s);

// `ZEDcells --recover --list`: one line per recovery file, newest first, with its date. False,
// with a line on standard error, when the store is refused or the list could not be written.
bool ListRecoveredPictures();

}  // namespace zed::editor
