#pragma once
// A directory held open by its descriptor. Whatever is created, renamed, removed or opened in it
// through the handle happens in that very directory, whatever becomes meanwhile of the names
// that led to it: no one can slip a link in between a check and the use that follows it.
// Copies share the one descriptor, which is closed with the last of them.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace pc {

class DirectoryHandle {
 public:
  DirectoryHandle() = default;
  // Takes over `fd`, a descriptor of a directory (or -1: not open).
  explicit DirectoryHandle(int fd);

  bool IsOpen() const { return fd_ != nullptr; }
  // The descriptor for the *at calls; -1 when not open.
  int fd() const { return fd_ ? *fd_ : -1; }

  // The directory's own status; false when it is not open or the system refuses.
  bool Status(struct stat& st) const;
  // Whether both hold the same directory.
  bool IsSameAs(const DirectoryHandle& other) const;

  // The names of its entries but "." and "..", in the system's order; none when it cannot be
  // read (no read permission, say).
  std::vector<std::string> Entries() const;

  // Makes the entries created and renamed in it survive a crash; a file system that cannot sync
  // directories loses nothing more than before.
  void Sync() const;

 private:
  std::shared_ptr<const int> fd_;
};

}  // namespace pc
