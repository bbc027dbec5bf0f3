/*
 * Finds the user's state directory from the environment, opens a private directory by path and
 * claims new file names inside one, through POSIX calls. OpenPrivateDirectory works from an open
 * parent and a leaf name: it makes the entry if asked, opens it without following a link, then
 * checks owner and mode on the opened descriptor, so what was checked is what the caller gets.
 * Refusals are explained in `why`.
 */
#include "dos/user_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "dos/open_failure.h"
#include "dos/path_walk.h"

namespace pc {
namespace {

// Why `leaf` of `parent` did not open as a directory, by what stands there.
std::string WhyNotADirectory(const std::filesystem::path& dir, const DirectoryHandle& parent,
                             const std::string& leaf, int error) {
  struct stat there {};
  // Looks at the entry itself, since the error from openat alone need not tell a link from a plain
  // file.
  if (::fstatat(parent.fd(), leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(there.st_mode)) return dir.string() + ": is a symbolic link; not followed";
    if (!S_ISDIR(there.st_mode)) return dir.string() + ": not a directory";
  }
  return dir.string() + ": " + ErrnoText(error);
}

}  // namespace

const char* const kNoUserStateDirectory = "neither XDG_STATE_HOME nor HOME names a directory";

std::filesystem::path UserStateDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over: "state" with HOME=/home/u gives /home/u/.local/state.
  if (state != nullptr && std::filesystem::path(state).is_absolute()) return state;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::filesystem::path(home) / ".local" / "state";
}

DirectoryHandle OpenPrivateDirectory(const std::filesystem::path& dir, bool make, std::string& why) {
  const PlacedEntry at = PlacePath(dir, {.followLast = false, .makeDirectories = make});
  if (!at.ok()) {
    // A missing parent is no error when nothing is to be made; `why` stays as it came, so pass it
    // in empty.
    if (!make && at.failure == OpenFailure::NoSuchFile) return {};
    why = dir.string() + ": " + WhyNotReadable(at.failure, at.error);
    return {};
  }
  // A directory already there is fine however mkdir says so: the browser's file system answers
  // EINVAL, not EEXIST, for its root.
  const int madeError = make && ::mkdirat(at.dir.fd(), at.leaf.c_str(), 0700) != 0 ? errno : 0;
  const int fd = ::openat(at.dir.fd(), at.leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (!make && error == ENOENT) return {};
    // If mkdirat failed with EACCES and openat then finds nothing, EACCES is reported, because
    // ENOENT would hide the cause.
    why = WhyNotADirectory(dir, at.dir, at.leaf, error == ENOENT && madeError != 0 ? madeError : error);
    return {};
  }
  DirectoryHandle handle(fd);
  struct stat st {};
  if (!handle.Status(st)) {
    why = dir.string() + ": " + ErrnoText(errno);
    return {};
  }
  if (st.st_uid != ::geteuid()) {
    why = dir.string() + ": the directory belongs to another user";
    return {};
  }
  // Made private on the directory itself, before anything is written into it or read from it.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    why = dir.string() + ": other users may open the directory, and it cannot be made private (" +
          ErrnoText(errno) + ")";
    return {};
  }
  return handle;
}

NewFileClaim ClaimNewFile(const DirectoryHandle& dir, const std::string& leaf,
                          const std::filesystem::path& shown, std::string& why) {
  const int fd = ::openat(dir.fd(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return NewFileClaim::Claimed;
  }
  // O_EXCL checks and creates in one step, so of two processes claiming one name the later lands
  // here, with `why` untouched.
  if (errno == EEXIST) return NewFileClaim::Taken;
  why = shown.string() + ": " + ErrnoText(errno);
  return NewFileClaim::Failed;
}

long ProcessId() { return static_cast<long>(::getpid()); }

}  // namespace pc
