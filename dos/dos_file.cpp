// The file variable on Linux: a descriptor opened through the walk that judges every link on the
// way (path_walk.h); reads and writes go to it directly.
#include "dos/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/file_stamp.h"
#include "dos/path_walk.h"

namespace pc {

namespace {

// A named pipe with no program at its other end would hold open() for ever, and the window with
// it, beyond even closing it. Opened without waiting, such a pipe reads as an empty file and
// cannot be created for writing; once open, reads and writes wait for their data as usual.
int Waiting(int fd) {
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool DosFile::OpenForReading(const std::filesystem::path& base, std::string_view name) {
  Reset();
  // Every link on the way is judged (path_walk.h), and none can be put in its place before the
  // file is open.
  const OpenedEntry opened = OpenByRule(base, name, O_RDONLY | O_NONBLOCK);
  if (opened.fd < 0) return RefuseOpen(opened.failure, opened.error);
  return AttachForReading(Waiting(opened.fd));
}

bool DosFile::OpenForReadingIn(const DirectoryHandle& dir, const std::string& leaf) {
  Reset();
  const int fd = ::openat(dir.fd(), leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return RefuseOpen(OpenFailureOf(error), error);
  }
  return AttachForReading(Waiting(fd));
}

// Only a file holds a picture. Linux opens a directory for reading; DOS does not. A device such
// as /dev/zero never ends, and a named pipe that someone holds open would make the first read
// wait for that program for ever: neither is a file, whoever is at its other end.
bool DosFile::AttachForReading(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return RefuseOpen(OpenFailureOf(error), error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return RefuseOpen(S_ISDIR(st.st_mode) ? OpenFailure::IsADirectory : OpenFailure::NotARegularFile);
  }
  return Attach(fd, Mode::Reading);
}

bool DosFile::Create(const std::filesystem::path& base, std::string_view name) {
  Reset();
  const PlacedEntry placed = PlaceDosName(base, name);
  if (!placed.ok()) return RefuseOpen(placed.failure, placed.error);
  // A file without any write permission carries the DOS read-only attribute, for root too.
  struct stat st {};
  if (::fstatat(placed.dir.fd(), placed.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      (st.st_mode & 0222) == 0)
    return RefuseOpen(OpenFailure::PermissionDenied, EACCES);
  const int fd = ::openat(placed.dir.fd(), placed.leaf.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    return RefuseOpen(OpenFailureOf(error), error);
  }
  return Attach(Waiting(fd), Mode::Writing);
}

bool DosFile::CreateNewIn(const DirectoryHandle& dir, const std::string& leaf) {
  Reset();
  return Attach(::openat(dir.fd(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600),
                Mode::Writing);
}

bool DosFile::FillBuffer() {
  if (pos_ < fill_) return true;
  if (mode_ != Mode::Reading || failed_) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get(), kBufferSize);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail(errno);
  if (n <= 0) return false;
  pos_ = 0;
  fill_ = static_cast<std::size_t>(n);
  return true;
}

std::uint64_t DosFile::SkipHole(std::uint64_t limit) {
#ifdef SEEK_DATA
  const off_t here = ::lseek(fd_, 0, SEEK_CUR);
  if (here < 0) return 0;
  off_t data = ::lseek(fd_, here, SEEK_DATA);
  if (data < 0) {
    // No data from here on (ENXIO): the rest of the file is a hole, or nothing at all. Any other
    // error: a file system that cannot tell, whose file is read as it is.
    if (errno != ENXIO) return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    data = std::max<off_t>(here, st.st_size);
  }
  const std::uint64_t skipped = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(data - here));
  if (::lseek(fd_, here + static_cast<off_t>(skipped), SEEK_SET) < 0) {
    Fail(errno);
    return 0;
  }
  return skipped;
#else
  (void)limit;
  return 0;  // no way to ask where the holes are: everything is data
#endif
}

std::uint64_t DosFile::SeekAhead(std::uint64_t count) {
  struct stat st {};
  const off_t here = ::lseek(fd_, 0, SEEK_CUR);
  if (here < 0 || ::fstat(fd_, &st) != 0) {
    Fail(errno);
    return 0;
  }
  const std::uint64_t rest = st.st_size > here ? static_cast<std::uint64_t>(st.st_size - here) : 0;
  const std::uint64_t passed = std::min(count, rest);
  if (::lseek(fd_, here + static_cast<off_t>(passed), SEEK_SET) < 0) {
    Fail(errno);
    return 0;
  }
  return passed;
}

void DosFile::SkipToEnd() {
  if (mode_ != Mode::Reading || failed_) return;
  if (::lseek(fd_, 0, SEEK_END) < 0) Fail(errno);
  pos_ = fill_ = 0;
}

bool DosFile::Rewind() {
  if (mode_ != Mode::Reading || failed_) return false;
  pos_ = fill_ = 0;
  if (::lseek(fd_, 0, SEEK_SET) < 0) Fail(errno);
  return !failed_;
}

void DosFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < fill_ && !failed_) {
    const ssize_t n = ::write(fd_, buffer_.get() + done, fill_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  // After a failure the rest is lost: DOS, too, writes what fits and drops the remainder.
  fill_ = 0;
}

int DosFile::SyncDescriptor() { return ::fsync(fd_) == 0 ? 0 : errno; }

int DosFile::CloseDescriptor() { return ::close(fd_) == 0 ? 0 : errno; }

bool DosFile::SetOwner(uid_t owner, gid_t group) {
  return IsOpen() && ::fchown(fd_, owner, group) == 0;
}

bool DosFile::SetMode(mode_t mode) { return IsOpen() && ::fchmod(fd_, mode) == 0; }

bool DosFile::IsEntry(const DirectoryHandle& dir, const std::string& leaf) const {
  struct stat open {}, entry {};
  return IsOpen() && ::fstat(fd_, &open) == 0 &&
         ::fstatat(dir.fd(), leaf.c_str(), &entry, 0) == 0 && open.st_dev == entry.st_dev &&
         open.st_ino == entry.st_ino;
}

bool DosFile::Owner(uid_t& owner, gid_t& group) const {
  struct stat st {};
  if (!IsOpen() || ::fstat(fd_, &st) != 0) return false;
  owner = st.st_uid;
  group = st.st_gid;
  return true;
}

std::int64_t DosFile::Length() const {
  struct stat st {};
  if (!IsOpen() || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size) +
         (mode_ == Mode::Writing ? static_cast<std::int64_t>(fill_) : 0);
}

std::uint32_t DosFile::Stamp() const {
  struct stat st {};
  if (!IsOpen() || ::fstat(fd_, &st) != 0) return 0;
  return LocalFileStamp(st.st_mtime);
}

}  // namespace pc
