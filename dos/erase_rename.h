#pragma once
// Erasing and renaming files by name (code page 866, see dos_path.h), and entries of a directory
// held open (directory_handle.h). Each reports failure with its result and changes nothing then.
// Names are walked by the rule for links in shared directories (path_walk.h); a link as the last
// component is itself erased or renamed.
#include <filesystem>
#include <string>
#include <string_view>

#include "dos/directory_handle.h"

namespace pc {

// False when the file does not exist or the name is a directory.
bool EraseFile(std::string_view name);

// Gives the file `from` the name `to`, which may lie in another directory. False when `from`
// does not exist or `to` names an existing entry (in any letter case): as in DOS, a rename never
// replaces a file.
bool RenameFile(std::string_view from, std::string_view to);

// The entries `from` and `to` of `dir`, as spelt: the rename as RenameFile's.
bool RenameEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to);

// Erases the entry `leaf` of `dir` as it stands (a link itself, never what it leads to). True
// when nothing is left there, nothing having been there too; false for a directory or an entry
// the system will not erase, which stays.
bool EraseEntryIfThere(const DirectoryHandle& dir, const std::string& leaf);

// Gives the file `from` of `dir` the second name `to` there (a hard link), keeping the first.
// False when `to` exists or the file system cannot (another device, no hard links); nothing
// changes then.
bool LinkEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to);

#ifdef _WIN32
// The same for paths already resolved, as they stand (the Windows build's own tests use them).
bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to);
bool ErasePathIfThere(const std::filesystem::path& path);
bool LinkPath(const std::filesystem::path& from, const std::filesystem::path& to);
#endif

}  // namespace pc
