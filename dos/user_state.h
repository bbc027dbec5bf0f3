#pragma once
// Where a program keeps, for the user who runs it, what it must find again in a later run, and
// the directory of its own it makes there.
#include <filesystem>
#include <string>

#include "dos/directory_handle.h"

namespace pc {

// The user's directory for such state: $XDG_STATE_HOME when it is an absolute path, else
// $HOME/.local/state; on Windows %LOCALAPPDATA%. Empty when the environment names none.
std::filesystem::path UserStateDirectory();
// What a user is told when UserStateDirectory() is empty.
extern const char* const kNoUserStateDirectory;

// Opens `dir` as a directory of this user's alone, made first (with its missing parents, for
// the owner only) when `make` says so. The directories above it are walked by the rule for
// links in shared directories (path_walk.h); `dir` itself is never a link, not even the user's
// own (what it leads to could be anyone's), must be a directory of this user's, and no one else
// may open it: where others may (group or world permission bits), it is made private (0700)
// before anything else. Not open, with `why` for the user, when refused; not open with `why`
// empty when it is not there and not to be made. On Windows: a directory, no reparse point, of
// this user's, with the access %LOCALAPPDATA% passes on.
DirectoryHandle OpenPrivateDirectory(const std::filesystem::path& dir, bool make, std::string& why);

#ifdef _WIN32
// Makes `dir` and its missing parents; then it must be a directory of this user's, no reparse
// point. False, with `why` for the user, otherwise.
bool MakePrivateDirectory(const std::filesystem::path& dir, std::string& why);
#endif

// Creates `leaf` in `dir` empty, for the owner only, where nothing stands (not even a dangling
// link), so that no other process can take the same name at the same moment. Claimed; Taken
// when something is there already; Failed, with `why` for the user (naming it as `shown`), when
// it cannot be made.
enum class NewFileClaim { Claimed, Taken, Failed };
NewFileClaim ClaimNewFile(const DirectoryHandle& dir, const std::string& leaf,
                          const std::filesystem::path& shown, std::string& why);

// The running process's id, as the system numbers processes.
long ProcessId();

}  // namespace pc
