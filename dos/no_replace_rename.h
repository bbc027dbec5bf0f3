#pragma once
// Renaming that never replaces an existing entry, as DOS's rename behaves. On Linux both names
// are entries of directories held open (directory_handle.h), as spelt; on Windows, paths.
#include <string>

#include "dos/directory_handle.h"

namespace pc {

#ifndef _WIN32
// Gives `from` of `fromDir` the name `to` in `toDir`. False, changing nothing, when `to` exists
// (a file, a directory or a dangling link) or `from` cannot be renamed. Uses the system's own
// no-replace rename where the build found one, and the portable way otherwise or where a file
// system refuses it.
bool RenameNoReplace(const DirectoryHandle& fromDir, const std::string& from,
                     const DirectoryHandle& toDir, const std::string& to);

// The portable way: a hard link under the new name, which the system makes only where the name is
// free, then the old name removed. Where hard links cannot be made (some file systems, a
// directory) it looks under the new name first and renames: a race with another process creating
// that name in between is possible only there.
bool RenameNoReplaceByLink(const DirectoryHandle& fromDir, const std::string& from,
                           const DirectoryHandle& toDir, const std::string& to);
#else
// The same two, for paths as they stand.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
bool RenameNoReplaceByLink(const std::filesystem::path& from, const std::filesystem::path& to);
#endif

}  // namespace pc
