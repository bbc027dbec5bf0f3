#pragma once
// A directory held open by its descriptor. Whatever is created, renamed, removed or opened in it
// through the handle happens in that very directory, whatever becomes meanwhile of the names
// that led to it: no one can slip a link in between a check and the use that follows it.
// Copies share the one descriptor, which is closed with the last of them.
//
// On Windows the directory is held by its path, and the system's own rules for reparse points
// apply below it (reparse_rule.h). Entry names are UTF-8 on both.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pc {

class DirectoryHandle {
 public:
  DirectoryHandle() = default;
#ifndef _WIN32
  // Takes over `fd`, a descriptor of a directory (or -1: not open).
  explicit DirectoryHandle(int fd);
  // The descriptor for the *at calls; -1 when not open.
  int fd() const { return fd_ ? *fd_ : -1; }
  // The directory's own status; false when it is not open or the system refuses.
  bool Status(struct stat& st) const;
#else
  // The directory at `path` (empty: not open).
  explicit DirectoryHandle(std::filesystem::path path);
  const std::filesystem::path& path() const { return path_; }
  // The path of its entry `leaf`.
  std::filesystem::path EntryPath(const std::string& leaf) const;
#endif

  bool IsOpen() const;
  // Whether both hold the same directory.
  bool IsSameAs(const DirectoryHandle& other) const;

  // The names of its entries but "." and "..", in the system's order; none when it cannot be
  // read (no read permission, say).
  std::vector<std::string> Entries() const;

  // What stands under `leaf` in it, a link taken as itself.
  enum class Kind { Nothing, File, Directory, Other };
  Kind KindOf(const std::string& leaf) const;
  // The last write of its regular file `leaf` (a link is no file here); nothing for anything
  // else.
  std::optional<std::chrono::system_clock::time_point> FileWritten(const std::string& leaf) const;

  // Makes the entries created and renamed in it survive a crash; a file system that cannot sync
  // directories loses nothing more than before.
  void Sync() const;

 private:
#ifndef _WIN32
  std::shared_ptr<const int> fd_;
#else
  std::filesystem::path path_;
#endif
};

}  // namespace pc
