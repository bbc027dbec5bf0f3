#pragma once
// File names the way a DOS user types them, mapped onto the Linux file system.
//
// "\" and "/" both separate directories; a leading separator means the root directory; "." and
// ".." work as usual. Each component is matched against the existing entries of its directory
// without regard to case, by folding both sides with the code-page-866 upper-casing the programs
// use, so PIC.ZED finds pic.zed and ПИК.ZED finds пик.zed. An entry spelt exactly as given wins
// over others that only fold to the same name. A component that matches nothing is taken as
// given (converted to UTF-8), so a file created under a new name appears as it was typed.
//
// There are no drive letters: "C:" is an ordinary name component, so "C:\PIC.ZED" is looked up
// in a directory called "C:" below the working directory, and "C:PIC.ZED" is a plain file name.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/directory_handle.h"

namespace pc {

#ifndef _WIN32
// "\\" or "/".
bool IsDosSeparator(char c);

// The components of `name` between its separators; two separators in a row count as one.
std::vector<std::string_view> DosNameComponents(std::string_view name);
#endif

// `name` is a code-page-866 text; a relative name is resolved below `base`.
std::filesystem::path ResolveDosPath(const std::filesystem::path& base, std::string_view name);

// The same below the working directory (working_directory.h).
std::filesystem::path ResolveDosPath(std::string_view name);

// The entry of the open directory `dir` that one component of a name (code page 866, no
// separator) stands for, spelt as the file system has it: matched as above.
std::string MatchDosEntry(const DirectoryHandle& dir, std::string_view component);

// The file's own name: what follows the last "\\" or "/" of `name` (all of it when there is none).
std::string_view DosFileOwnName(std::string_view name);

}  // namespace pc
