/*
 * Brings one whole file into memory for the converter. The path goes through the link rule first,
 * and the type and size are then checked on the open descriptor, not on the name, so the file that
 * is judged is the file that is read. Each refusal comes back through Failed, with ok left false
 * and a reason for the user.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "link_rule.h"

namespace zed {
namespace {

InputFile Failed(std::string why) {
  InputFile f;
  f.error = std::move(why);
  return f;
}

// In the editor's and the viewer's words.
std::string SystemError(int e) { return pc::WhyNotReadable(pc::OpenFailureOf(e), e); }

}  // namespace

InputFile ReadInputFile(const std::filesystem::path& path) {
  const std::optional<std::filesystem::path> followed = pc::FollowLinksByRule(path);
  if (!followed) return Failed(kForeignLinkText);
  // O_NONBLOCK keeps the open of a pipe without a writer from waiting; O_NOFOLLOW refuses a link
  // still standing at the last component.
  const int fd = ::open(followed->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return Failed(SystemError(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may change errno.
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
  f.bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < f.bytes.size()) {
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
  // Drops the zero filling beyond what was really read.
  f.bytes.resize(got);
  ::close(fd);
  f.ok = true;
  return f;
}

}  // namespace zed
