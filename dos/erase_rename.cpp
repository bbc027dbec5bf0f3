/*
 * Erases, renames and hard-links directory entries relative to open directories. Functions taking
 * DOS names first turn each into a directory and a leaf; those taking a handle use the leaf as
 * spelt.
 */
#include "dos/erase_rename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/no_replace_rename.h"
#include "dos/path_walk.h"
#include "dos/working_directory.h"

namespace pc {
namespace {

constexpr WalkOptions kTheEntryItself{.followLast = false};

}  // namespace

bool EraseFile(std::string_view name) {
  const PlacedEntry entry = PlaceDosName(WorkingDirectory(), name, kTheEntryItself);
  // unlinkat without AT_REMOVEDIR refuses directories, as DOS's erase does.
  return entry.ok() && ::unlinkat(entry.dir.fd(), entry.leaf.c_str(), 0) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  const PlacedEntry a = PlaceDosName(WorkingDirectory(), from, kTheEntryItself);
  // Both names are placed before anything is renamed, so a failure with either one leaves the
  // files alone.
  const PlacedEntry b = PlaceDosName(WorkingDirectory(), to, kTheEntryItself);
  return a.ok() && b.ok() && RenameNoReplace(a.dir, a.leaf, b.dir, b.leaf);
}

bool RenameEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to) {
  return RenameNoReplace(dir, from, dir, to);
}

bool EraseEntryIfThere(const DirectoryHandle& dir, const std::string& leaf) {
  struct stat st {};
  // Only ENOENT counts as already gone; any other lookup failure gives false.
  if (::fstatat(dir.fd(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  return !S_ISDIR(st.st_mode) && ::unlinkat(dir.fd(), leaf.c_str(), 0) == 0;
}

bool LinkEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to) {
  // With flags 0, linkat links a symbolic link itself, not its target.
  return ::linkat(dir.fd(), from.c_str(), dir.fd(), to.c_str(), 0) == 0;
}

}  // namespace pc
