// Renaming without replacing, on Windows: the system's own rename does it, atomically, and
// writes the change through to the disk before it returns.
#include "dos/no_replace_rename.h"

#include <windows.h>

#include "dos/windows_files.h"

namespace pc {

using windows::ApiPath;

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::MoveFileExW(ApiPath(from).c_str(), ApiPath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenameNoReplaceByLink(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::CreateHardLinkW(ApiPath(to).c_str(), ApiPath(from).c_str(), nullptr)) {
    if (::DeleteFileW(ApiPath(from).c_str())) return true;
    ::DeleteFileW(ApiPath(to).c_str());  // keep the one name it had
    return false;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  return RenameNoReplace(from, to);
}

}  // namespace pc
