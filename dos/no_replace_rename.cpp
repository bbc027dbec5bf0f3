/*
 * Tries the kernel's atomic no-replace rename where the build has it, and turns to the hard-link
 * way only on EINVAL or ENOSYS; any other error is final.
 */
#include "dos/no_replace_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool RenameNoReplaceByLink(const DirectoryHandle& fromDir, const std::string& from,
                           const DirectoryHandle& toDir, const std::string& to) {
  // With flags 0 a symbolic link is itself linked, not its target.
  if (::linkat(fromDir.fd(), from.c_str(), toDir.fd(), to.c_str(), 0) == 0) {
    if (::unlinkat(fromDir.fd(), from.c_str(), 0) == 0) return true;
    ::unlinkat(toDir.fd(), to.c_str(), 0);  // keep the one name it had
    return false;
  }
  switch (errno) {
    case EPERM:       // a directory, or a file system without hard links
    case EXDEV:
    case EMLINK:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    // Where both constants are equal, as on Linux, a second case label would not compile.
    case EOPNOTSUPP:
#endif
      break;
    default:
      return false;  // EEXIST among them: the name is taken
  }
  struct stat st {};
  // Only ENOENT proves the name free: a dangling link counts as taken, and a lookup failing with,
  // say, EACCES also stops the rename, since renameat would replace an existing file.
  if (::fstatat(toDir.fd(), to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
  return ::renameat(fromDir.fd(), from.c_str(), toDir.fd(), to.c_str()) == 0;
}

#if defined(RENAME_NOREPLACE)

bool RenameNoReplace(const DirectoryHandle& fromDir, const std::string& from,
                     const DirectoryHandle& toDir, const std::string& to) {
  if (::renameat2(fromDir.fd(), from.c_str(), toDir.fd(), to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;  // a file system without the flag
  return RenameNoReplaceByLink(fromDir, from, toDir, to);
}

#else

bool RenameNoReplace(const DirectoryHandle& fromDir, const std::string& from,
                     const DirectoryHandle& toDir, const std::string& to) {
  return RenameNoReplaceByLink(fromDir, from, toDir, to);
}

#endif

}  // namespace pc
