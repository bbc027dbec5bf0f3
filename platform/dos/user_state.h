#pragma once
// Where a program keeps, for the user who runs it, what it must find again in a later run, and
// the directory of its own it makes there.
#include <filesystem>
#include <string>

namespace pc {

// The user's directory for such state: $XDG_STATE_HOME when it is an absolute path, else
// $HOME/.local/state; on Windows %LOCALAPPDATA%. Empty when the environment names none.
std::filesystem::path UserStateDirectory();
// What a user is told when UserStateDirectory() is empty.
extern const char* const kNoUserStateDirectory;

// Makes `dir` and its missing parents for the owner only; then it must be a directory of this
// user's (a directory someone else planted there is not written into). False, with `why` for
// the user, otherwise.
bool MakePrivateDirectory(const std::filesystem::path& dir, std::string& why);

// Creates `path` empty, for the owner only, where nothing stands (not even a dangling link), so
// that no other process can take the same name at the same moment. Claimed; Taken when
// something is there already; Failed, with `why` for the user, when it cannot be made.
enum class NewFileClaim { Claimed, Taken, Failed };
NewFileClaim ClaimNewFile(const std::filesystem::path& path, std::string& why);

// The running process's id, as the system numbers processes.
long ProcessId();

}  // namespace pc
