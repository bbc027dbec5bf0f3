#pragma once
// Erasing and renaming files by name (code page 866, see dos_path.h). Both report failure with
// their result and change nothing then.
#include <filesystem>
#include <string_view>

namespace pc {

// False when the file does not exist or the name is a directory.
bool EraseFile(std::string_view name);

// Gives the file `from` the name `to`, which may lie in another directory. False when `from`
// does not exist or `to` names an existing entry (in any letter case): as in DOS, a rename never
// replaces a file.
bool RenameFile(std::string_view from, std::string_view to);

// The same for paths already resolved, as they stand.
bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to);

// Erases the entry at `path` as it stands (a link itself, never what it leads to). True when
// nothing is left there, nothing having been there too; false for a directory or an entry the
// system will not erase, which stays.
bool ErasePathIfThere(const std::filesystem::path& path);

// Gives the file `from` the second name `to` (a hard link), keeping the first. False when `to`
// exists or the file system cannot (another device, no hard links); nothing changes then.
bool LinkPath(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pc
