#pragma once
// Finding where a name leads, one directory at a time, with the rule for links in shared
// directories (link_rule.h) applied to every link the way meets: the first component of the
// name, one in the middle, the last one, the links a link leads to. The kernel applies its own
// rule (protected_symlinks) only where the system is set so; the programs apply it themselves,
// whatever the setting. A link that the rule refuses refuses the whole name.
//
// The walk ends in an open directory (directory_handle.h) and the name of an entry in it; what
// the programs then read, create, replace or remove is reached from that directory alone, never
// by looking the name up again, so nothing met on the way can be swapped for a link before the
// use. Each directory on the way is opened without following a link, each link is read from
// the directory that holds it and judged by the owner of that directory.
//
// On Windows the name is looked up as a path, its reparse points at the end judged by the
// Windows rule (link_rule.h), and the directory is held by its path (directory_handle.h).
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "dos/directory_handle.h"
#include "dos/open_failure.h"

namespace pc {

struct WalkOptions {
  // Whether a link as the last component is followed (by the rule), or is itself the entry.
  bool followLast = true;
  // Whether directories missing on the way are made (access for the owner only).
  bool makeDirectories = false;
};

// Where a walk ended.
struct PlacedEntry {
  DirectoryHandle dir;         // the directory the entry lies in
  std::string leaf;            // the entry's name there, spelt as the file system has it
  std::filesystem::path path;  // the way it was found, for what a user reads
  OpenFailure failure = OpenFailure::None;  // why the walk did not get there
  int error = 0;                            // the errno behind it (0: the rule refused)

  bool ok() const { return failure == OpenFailure::None; }
};

// A DOS name (dos_path.h) below `base`, which is walked by the same rule (a name starting with
// a separator starts at the root). Each component of the name is matched as DOS names match;
// the base and the text of links are taken as spelt. The entry need not exist: a missing last
// component (also where a link leads to nothing yet) is the name a write then creates.
PlacedEntry PlaceDosName(const std::filesystem::path& base, std::string_view name,
                         WalkOptions options = {});

// A path as the file system spells it, walked the same way.
PlacedEntry PlacePath(const std::filesystem::path& path, WalkOptions options = {});

#ifndef _WIN32
// The entry a DOS name leads to opened with `flags` (O_NOFOLLOW and O_CLOEXEC added): the
// descriptor, or -1 with why.
struct OpenedEntry {
  int fd = -1;
  OpenFailure failure = OpenFailure::None;
  int error = 0;
};
OpenedEntry OpenByRule(const std::filesystem::path& base, std::string_view name, int flags,
                       mode_t mode = 0);
#endif

}  // namespace pc
