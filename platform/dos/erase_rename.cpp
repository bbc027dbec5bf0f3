#include "erase_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos_path.h"

namespace pc {

bool EraseFile(std::string_view name) {
  // unlink refuses directories, as DOS's erase does.
  return ::unlink(ResolveDosPath(name).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  const auto source = ResolveDosPath(from);
  const auto target = ResolveDosPath(to);
#ifdef RENAME_NOREPLACE  // not in every C library (the web build's has none)
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the no-replace rename: look first.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return false;
  return ::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace pc
