#pragma once
// Erasing and renaming files by name (code page 866, see dos_path.h). Both report failure with
// their result and change nothing then. The names are walked by the rule for links in shared
// directories (path_walk.h); a link as the last component is itself erased or renamed.
#include <string>
#include <string_view>

#include "platform/dos/directory_handle.h"

namespace pc {

// False when the file does not exist or the name is a directory.
bool EraseFile(std::string_view name);

// Gives the file `from` the name `to`, which may lie in another directory. False when `from`
// does not exist or `to` names an existing entry (in any letter case): as in DOS, a rename never
// replaces a file.
bool RenameFile(std::string_view from, std::string_view to);

// The same for entries of a directory already held open, as spelt.
bool RenameEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to);

// Gives the file `from` of `dir` the second name `to` there (a hard link), keeping the first.
// False when `to` exists or the file system cannot (no hard links); nothing changes then.
bool LinkEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to);

}  // namespace pc
