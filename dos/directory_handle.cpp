/*
 * Wraps a directory descriptor so that lookups start from the directory itself and not from a
 * path. Copies share the number through a shared_ptr whose deleter closes it, and an empty pointer
 * means not open. Single entries are examined relative to that descriptor, while listing and
 * syncing each open a short-lived second one.
 */
#include "dos/directory_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace pc {
namespace {

// A descriptor that can list and sync: the walk holds its directories by a descriptor that
// serves only as a place to start from (one that needs no read permission).
int OpenForListing(int fd) { return ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

}  // namespace

DirectoryHandle::DirectoryHandle(int fd) {
  if (fd < 0) return;
  // The deleter also runs if the shared_ptr cannot allocate its control block, so the descriptor
  // is closed then too.
  fd_ = std::shared_ptr<const int>(new int(fd), [](const int* p) {
    ::close(*p);
    delete p;
  });
}

bool DirectoryHandle::IsOpen() const { return fd_ != nullptr; }

bool DirectoryHandle::Status(struct stat& st) const { return IsOpen() && ::fstat(fd(), &st) == 0; }

bool DirectoryHandle::IsSameAs(const DirectoryHandle& other) const {
  struct stat a {}, b {};
  return Status(a) && other.Status(b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<std::string> DirectoryHandle::Entries() const {
  std::vector<std::string> names;
  if (!IsOpen()) return names;
  // The new descriptor has its own read position, so each listing starts at the first entry, and
  // closedir leaves fd_ open.
  const int listing = OpenForListing(fd());
  if (listing < 0) return names;
  DIR* d = ::fdopendir(listing);
  if (d == nullptr) {
    ::close(listing);
    return names;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  return names;
}

DirectoryHandle::Kind DirectoryHandle::KindOf(const std::string& leaf) const {
  struct stat st {};
  // A closed handle passes -1, so a relative leaf fails and counts as Nothing, as does any other
  // error.
  if (::fstatat(fd(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Nothing;
  if (S_ISREG(st.st_mode)) return Kind::File;
  return S_ISDIR(st.st_mode) ? Kind::Directory : Kind::Other;
}

std::optional<std::chrono::system_clock::time_point> DirectoryHandle::FileWritten(
    const std::string& leaf) const {
  struct stat st {};
  if (::fstatat(fd(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  // Seconds and nanoseconds are added before the cast: 5 s and 250,000,000 ns give 5.25 s, cut to
  // the clock's own tick.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

void DirectoryHandle::Sync() const {
  if (!IsOpen()) return;
  const int listing = OpenForListing(fd());
  if (listing < 0) return;
  ::fsync(listing);
  ::close(listing);
}

}  // namespace pc
