// The safe replacement on Windows. The temporary beside the target is flushed to the disk
// (FlushFileBuffers), then ReplaceFileW puts it over an existing target, which keeps that file's
// attributes, owner, access list and creation time, or MoveFileExW with
// MOVEFILE_WRITE_THROUGH gives it the name of a new one. A target another program holds open
// without letting it be replaced (a sharing violation) is refused before anything is written.
#include "dos/safe_write.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "dos/files_kept.h"
#include "dos/windows_files.h"

namespace pc {
namespace {

using windows::ApiPath;
using windows::Handle;

constexpr int kMaxNameTries = 100;
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Temporaries of `target` are named "." + its name + "." + the process id + "." + a count +
// ".tmp", as on Linux.
std::wstring TemporaryStem(const std::filesystem::path& target) {
  return L"." + target.filename().native() + L".";
}

bool AllDigits(std::wstring_view s) {
  return !s.empty() && s.find_first_not_of(L"0123456789") == std::wstring_view::npos;
}

// A process killed while it wrote leaves its temporary behind; the next write of the same
// target removes those whose process is gone, and leaves those of a running one alone.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::wstring stem = TemporaryStem(target);
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path().empty() ? L"." : target.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::wstring name = entry.path().filename().native();
    if (!name.starts_with(stem) || !name.ends_with(L".tmp")) continue;
    const std::wstring_view rest =
        std::wstring_view(name).substr(stem.size(), name.size() - stem.size() - 4);
    const std::size_t dot = rest.find(L'.');
    if (dot == std::wstring_view::npos || !AllDigits(rest.substr(0, dot)) || !AllDigits(rest.substr(dot + 1)))
      continue;
    const unsigned long pid = std::wcstoul(std::wstring(rest.substr(0, dot)).c_str(), nullptr, 10);
    if (pid == 0 || pid == ::GetCurrentProcessId() || windows::ProcessRunning(pid)) continue;
    ::DeleteFileW(ApiPath(entry.path()).c_str());
  }
}

std::filesystem::path CreateTemporary(const std::filesystem::path& target, DosFile& file) {
  static unsigned counter = 0;
  const std::wstring stem = TemporaryStem(target) + std::to_wstring(::GetCurrentProcessId()) + L".";
  for (int i = 0; i < kMaxNameTries; ++i) {
    const std::filesystem::path candidate = target.parent_path() / (stem + std::to_wstring(counter++) + L".tmp");
    if (file.CreateNew(candidate)) return candidate;
    if (errno != EEXIST) break;
  }
  return {};
}

// What stands at the target: nothing, a file that may be replaced, or why not.
std::optional<WriteRefusal> RefusalOf(const std::filesystem::path& target, bool& exists) {
  exists = false;
  if (windows::IsDeviceName(target)) return WriteRefusal::NotAFile;
  const std::wstring api = ApiPath(target);
  const DWORD attributes = ::GetFileAttributesW(api.c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) return std::nullopt;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WriteRefusal::NotAFile;
  if (attributes & FILE_ATTRIBUTE_READONLY) return WriteRefusal::ReadOnly;
  // The access a replacement needs, asked of the file itself: refused when the user may not
  // write it, or another program holds it open and does not share it.
  Handle h(::CreateFileW(api.c_str(), GENERIC_WRITE | DELETE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.Valid()) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return WriteRefusal::InUse;
    if (error == ERROR_ACCESS_DENIED) return WriteRefusal::ReadOnly;
    return WriteRefusal::Failed;
  }
  if (!windows::IsDiskFile(h.Get())) return WriteRefusal::NotAFile;
  return std::nullopt;
}

}  // namespace

std::filesystem::path FileReplacement::temporary() const { return dir_.EntryPath(temporary_); }

// A new file takes the access its directory passes on: below %LOCALAPPDATA%, the user's alone.
bool FileReplacement::Write(const PlacedEntry& where, const FileWriter& write, NewFileAccess) {
  if (!TakePlace(where)) return false;
  target_ = dir_.EntryPath(leaf_);
  bool exists = false;
  if (const std::optional<WriteRefusal> why = RefusalOf(target_, exists)) return Refuse(*why);

  RemoveStaleTemporaries(target_);
  DosFile file;
  const std::filesystem::path temporary = CreateTemporary(target_, file);
  if (temporary.empty()) return Refuse(WriteRefusal::Failed, errno);
  temporary_ = windows::Utf8OfPath(temporary.filename());

  write(file);
  bool ok = file.Sync();
  ok = file.Close() && ok;
  int error = file.failureError();
  // The replacement keeps the attributes a user gave the file, as Linux keeps its mode.
  const DWORD attributes = exists ? ::GetFileAttributesW(ApiPath(target_).c_str()) : INVALID_FILE_ATTRIBUTES;
  if (ok && attributes != INVALID_FILE_ATTRIBUTES) {
    ok = ::SetFileAttributesW(ApiPath(temporary).c_str(), attributes & kKeptAttributes) != 0;
    if (!ok) error = windows::ErrnoOf(::GetLastError());
  }
  if (!ok) return Refuse(WriteRefusal::Failed, error);
  return true;
}

bool FileReplacement::PutInPlace() {
  if (!IsPending()) return false;
  const std::wstring target = ApiPath(target_);
  const std::wstring temporary = ApiPath(this->temporary());
  bool done = false;
  if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    done = ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr) != 0;
    const DWORD error = done ? ERROR_SUCCESS : ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE)
      return Refuse(WriteRefusal::InUse);
    // ReplaceFileW failing with the target gone (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 and the
    // like) leaves the temporary: it then takes the name as for a new file.
    if (!done && ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
      return Refuse(WriteRefusal::Failed, windows::ErrnoOf(error));
  }
  if (!done) {
    done = ::MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!done) return Refuse(WriteRefusal::Failed, windows::ErrnoOf(::GetLastError()));
  }
  temporary_.clear();
  return StorageKeepsFiles() || Refuse(WriteRefusal::Failed);
}

void FileReplacement::Discard() {
  if (!IsPending()) return;
  ::DeleteFileW(ApiPath(temporary()).c_str());
  temporary_.clear();
}

}  // namespace pc
