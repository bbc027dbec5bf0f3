/*
 * Finds a user-readable reason for a failed read by resolving the name and opening it again. If
 * that open fails, errno picks the phrase; if it succeeds, the kind of file behind the descriptor
 * does.
 */
#include "platform/dos/open_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstring>

#include "platform/dos/dos_path.h"

namespace pc {
namespace {

std::string ForErrno(int error) {
  switch (error) {
    case ENOENT: return "no such file";
    case ENOTDIR: return "a part of the path is not a directory";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a directory";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    default: {
      std::string text = std::strerror(error);
      // The cast matters because tolower is undefined for a negative char.
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

}  // namespace

std::string WhyNotReadable(std::string_view name) {
  const std::filesystem::path path = ResolveDosPath(name);
  // Non-blocking: a FIFO planted under the name must not hold the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ForErrno(errno);
  struct stat st {};
  // Asks the open descriptor, not the name, so the answer concerns the very file just opened.
  const bool known = ::fstat(fd, &st) == 0;
  ::close(fd);
  // Opening a directory read-only succeeds on Linux, so EISDIR cannot be relied on to report it.
  if (known && S_ISDIR(st.st_mode)) return "is a directory";
  if (known && !S_ISREG(st.st_mode)) return "not a regular file";
  return "cannot be read";
}

}  // namespace pc
