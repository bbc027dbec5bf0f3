/*
 * Picks the directory for per-user state from the environment, creates it level by level and
 * claims new files in it by exclusive creation. Functions that take `why` fill it on failure with
 * the path and a reason.
 */
#include "platform/dos/user_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos/open_failure.h"

namespace pc {

const char* const kNoUserStateDirectory = "neither XDG_STATE_HOME nor HOME names a directory";

std::filesystem::path UserStateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An empty or relative value counts as unset, and HOME is tried next.
  if (state != nullptr && std::filesystem::path(state).is_absolute()) return state;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::filesystem::path(home) / ".local" / "state";
}

bool MakePrivateDirectory(const std::filesystem::path& dir, std::string& why) {
  std::filesystem::path at;
  // For /home/u/.local this tries /, /home, /home/u and /home/u/.local in turn, as mkdir makes one
  // level at a time.
  for (const std::filesystem::path& part : dir) {
    at /= part;
    // A directory already there is fine however mkdir says so: the browser's file system
    // answers EINVAL, not EEXIST, for its root.
    if (::mkdir(at.c_str(), 0700) == 0 || errno == EEXIST) continue;
    // Saved first, because the stat below may overwrite errno.
    const int error = errno;
    struct stat there {};
    if (::stat(at.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) {
      why = at.string() + ": " + ErrnoText(error);
      return false;
    }
  }
  // EEXIST is also the answer for a plain file, so what stands at the full path is checked once
  // more.
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    why = dir.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = dir.string() + ": not a directory";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    why = dir.string() + ": the directory belongs to another user";
    return false;
  }
  return true;
}

NewFileClaim ClaimNewFile(const std::filesystem::path& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return NewFileClaim::Claimed;
  }
  // A taken name leaves `why` untouched: it is an outcome of its own, not an error to report.
  if (errno == EEXIST) return NewFileClaim::Taken;
  why = path.string() + ": " + ErrnoText(errno);
  return NewFileClaim::Failed;
}

long ProcessId() { return static_cast<long>(::getpid()); }

}  // namespace pc
