/*
 * Words a failed open in two stages: OpenFailureOf sorts the errno into a cause, and
 * WhyNotReadable gives that cause its phrase. An unlisted errno becomes SystemError, so the number
 * must travel with the cause for ErrnoText to word it. No errno maps to the foreign-link causes or
 * InUse here.
 */
#include "dos/open_failure.h"

#include <cerrno>
#include <cctype>
#include <cstring>

#include "dos/dos_file.h"

namespace pc {

std::string ErrnoText(int error) {
  std::string text = std::strerror(error);
  // The cast matters because tolower is undefined for a negative char other than EOF.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

OpenFailure OpenFailureOf(int error) {
  switch (error) {
    case ENOENT: return OpenFailure::NoSuchFile;
    case ENOTDIR: return OpenFailure::NotADirectory;
    case EACCES:
    case EPERM: return OpenFailure::PermissionDenied;
    case EISDIR: return OpenFailure::IsADirectory;
    // What open() says of a socket, or of a device with nothing behind it: never a file.
    case ENXIO:
    case ENODEV: return OpenFailure::NotARegularFile;
    case ELOOP: return OpenFailure::TooManyLinks;
    case ENAMETOOLONG: return OpenFailure::NameTooLong;
    default: return OpenFailure::SystemError;
  }
}

std::string WhyNotReadable(OpenFailure why, int error) {
  switch (why) {
    case OpenFailure::None: break;
    case OpenFailure::NoSuchFile: return "no such file";
    case OpenFailure::NotADirectory: return "a part of the path is not a directory";
    case OpenFailure::PermissionDenied: return "permission denied";
    case OpenFailure::IsADirectory: return "is a directory";
    case OpenFailure::NotARegularFile: return "not a regular file";
    case OpenFailure::ForeignLink: return kForeignLinkText;
    case OpenFailure::ForeignLinkOnTheWay: return kForeignLinkOnTheWayText;
    case OpenFailure::TooManyLinks: return "too many symbolic links";
    case OpenFailure::NameTooLong: return "the name is too long";
    case OpenFailure::InUse: return kInUseText;
    // EIO, for example, arrives here as SystemError and gets the text of strerror.
    case OpenFailure::SystemError: return ErrnoText(error);
  }
  // Reached for None, which breaks out of the switch.
  return "cannot be read";
}

std::string WhyNotReadable(const DosFile& file) {
  return WhyNotReadable(file.openFailure(), file.openError());
}

}  // namespace pc
