/*
 * Erases, renames and links files by system calls that report failure as false; functions given
 * DOS names resolve them to host paths first, the others use their paths as given.
 */
#include "platform/dos/erase_rename.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_path.h"
#include "platform/dos/no_replace_rename.h"

namespace pc {

bool EraseFile(std::string_view name) {
  // unlink refuses directories, as DOS's erase does.
  return ::unlink(ResolveDosPath(name).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  return RenameNoReplace(ResolveDosPath(from), ResolveDosPath(to));
}

bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return RenameNoReplace(from, to);
}

bool ErasePathIfThere(const std::filesystem::path& path) {
  struct stat st {};
  // lstat sees a link itself, so a dangling one still gets erased; an error other than ENOENT
  // leaves it unknown whether an entry exists, hence false.
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return !S_ISDIR(st.st_mode) && ::unlink(path.c_str()) == 0;
}

bool LinkPath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

}  // namespace pc
