#pragma once
// Why a file did not open for reading, as the open found it, and the words a user reads for it
// on standard error.
#include <string>

namespace pc {

class DosFile;

enum class OpenFailure {
  None,              // it opened (or nothing was tried yet)
  NoSuchFile,        // no entry of that name, or a directory on the way is missing
  NotADirectory,     // a part of the path is a file
  PermissionDenied,  // the file, or a directory on the way, is not the user's to read
  IsADirectory,
  NotARegularFile,   // a named pipe, a socket, a device
  ForeignLink,       // another user's link in a shared directory (link_rule.h), not followed
  ForeignLinkOnTheWay,  // the same met before the end: a directory of the path, a link's target
  TooManyLinks,      // links leading on and on, or round in a loop
  NameTooLong,
  InUse,             // another program holds it open for writing (Windows' sharing violation)
  SystemError,       // anything else the system said, with its errno beside it
};

// The words for ForeignLink and ForeignLinkOnTheWay, for reading and writing alike.
inline constexpr const char* kForeignLinkText =
    "is a symbolic link another user made in a shared directory; not followed";
inline constexpr const char* kForeignLinkOnTheWayText =
    "goes through a symbolic link another user made in a shared directory; not followed";

// Whether the rule for links in shared directories refused the name.
inline bool IsForeignLink(OpenFailure why) {
  return why == OpenFailure::ForeignLink || why == OpenFailure::ForeignLinkOnTheWay;
}

// The words for InUse, for reading and writing alike.
inline constexpr const char* kInUseText = "is open in another program";

// The system's words for an errno, lower-cased to sit inside the programs' lines.
std::string ErrnoText(int error);

// What a failed open's errno means for the user.
OpenFailure OpenFailureOf(int error);

// "no such file", "permission denied", "is a directory" and so on; `error` is the errno, used
// for SystemError only.
std::string WhyNotReadable(OpenFailure why, int error);
// For the file whose OpenForReading has just failed.
std::string WhyNotReadable(const DosFile& file);

}  // namespace pc
