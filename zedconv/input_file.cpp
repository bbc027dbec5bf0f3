/*
 * Opens a file by name, makes sure it is a regular file within the size limit and reads it whole
 * into memory. Failures come back as text in the result's error, and ok is set only after the last
 * read. The descriptor is closed on each way out.
 */
#include "zedconv/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/path_walk.h"

namespace zed::conv {
namespace {

InputFile Failed(std::string why) {
  InputFile f;
  f.error = std::move(why);
  return f;
}

// In the editor's and the viewer's words.
std::string SystemError(int e) { return pc::WhyNotReadable(pc::OpenFailureOf(e), e); }

}  // namespace

InputFile ReadInputFile(const std::filesystem::path& dir, std::string_view name) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would wait; this way it opens at
  // once and is refused by its type below.
  const pc::OpenedEntry opened = pc::OpenByRule(dir, name, O_RDONLY | O_NONBLOCK);
  if (opened.fd < 0) return Failed(pc::WhyNotReadable(opened.failure, opened.error));
  const int fd = opened.fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Closing may change errno, so it is saved first.
    const int e = errno;
    ::close(fd);
    return Failed(SystemError(e));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Failed("is a directory");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failed("not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxInputBytes) {
    ::close(fd);
    return Failed("too large (more than 64 MiB)");
  }
  InputFile f;
  f.device = st.st_dev;
  f.inode = st.st_ino;
  f.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < f.bytes.size()) {
    // A read may give fewer bytes than asked, so each call goes on where the last one ended.
    const ssize_t n = ::read(fd, f.bytes.data() + got, f.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return Failed(SystemError(e));
    }
    if (n == 0) break;  // shrank while we read: take what is there
    got += static_cast<std::size_t>(n);
  }
  f.bytes.resize(got);
  ::close(fd);
  f.ok = true;
  return f;
}

}  // namespace zed::conv
