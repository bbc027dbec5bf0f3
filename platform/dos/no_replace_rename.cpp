#include "platform/dos/no_replace_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

bool RenameNoReplaceByLink(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());  // keep the one name it had
    return false;
  }
  switch (errno) {
    case EPERM:       // a directory, or a file system without hard links
    case EXDEV:
    case EMLINK:
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
      break;
    default:
      return false;  // EEXIST among them: the name is taken
  }
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

#if defined(RENAME_NOREPLACE)

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;  // a file system without the flag
  return RenameNoReplaceByLink(from, to);
}

#else

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  return RenameNoReplaceByLink(from, to);
}

#endif

}  // namespace pc
