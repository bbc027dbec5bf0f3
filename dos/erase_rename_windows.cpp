// Erasing and renaming on Windows: DeleteFileW refuses directories and read-only files, as DOS's
// erase does; MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces a name, in any case.
#include "dos/erase_rename.h"

#include <windows.h>

#include "dos/dos_path.h"
#include "dos/no_replace_rename.h"
#include "dos/windows_files.h"

namespace pc {

using windows::ApiPath;

bool EraseFile(std::string_view name) { return ::DeleteFileW(ApiPath(ResolveDosPath(name)).c_str()) != 0; }

bool RenameFile(std::string_view from, std::string_view to) {
  return RenameNoReplace(ResolveDosPath(from), ResolveDosPath(to));
}

bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return RenameNoReplace(from, to);
}

bool ErasePathIfThere(const std::filesystem::path& path) {
  const std::wstring api = ApiPath(path);
  const DWORD attributes = ::GetFileAttributesW(api.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  // A junction is a directory to Windows; like a link to a directory on Linux it is an entry of
  // its own, erased without touching where it leads.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && ::RemoveDirectoryW(api.c_str());
  }
  return ::DeleteFileW(api.c_str()) != 0;
}

bool LinkPath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::CreateHardLinkW(ApiPath(to).c_str(), ApiPath(from).c_str(), nullptr) != 0;
}

// A directory is held by its path on Windows: its entries are paths below it.
bool RenameEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to) {
  return RenamePath(dir.EntryPath(from), dir.EntryPath(to));
}

bool EraseEntryIfThere(const DirectoryHandle& dir, const std::string& leaf) {
  return ErasePathIfThere(dir.EntryPath(leaf));
}

bool LinkEntry(const DirectoryHandle& dir, const std::string& from, const std::string& to) {
  return LinkPath(dir.EntryPath(from), dir.EntryPath(to));
}

}  // namespace pc
