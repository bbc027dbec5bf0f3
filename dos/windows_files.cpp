/*
 * Turns paths and error codes between the program's form and that of the Windows API, and opens
 * existing files for reading under the program's rules. An open runs in a fixed order: links are
 * resolved, device names refused, the path made absolute and prefixed, and the opened handle
 * checked for being a disk file. System errors pass through ErrnoOf, so callers see errno values
 * and an OpenFailure instead of Windows codes.
 */
#include "dos/windows_files.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <vector>

#include "dos/link_rule.h"

namespace pc::windows {

std::wstring Widen(std::string_view utf8) {
  // The conversion call treats a length of zero as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  // The first call only measures. As the length is passed explicitly, n counts no terminator and
  // is exactly the size of the result.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                      0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
  return utf8;
}

std::filesystem::path PathOfUtf8(std::string_view utf8) { return std::filesystem::path(Widen(utf8)); }

std::string Utf8OfPath(const std::filesystem::path& path) { return Narrow(path.native()); }

std::wstring ApiPath(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(L"\\\\?\\")) return given;
  const DWORD n = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  // When the path cannot be made absolute it goes back as given, and the caller's own API call
  // then meets the error.
  if (n == 0) return given;
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(given.c_str(), n, full.data(), nullptr);
  // The measured n includes the terminator but a successful `got` does not: for C:\a, n is 5 and
  // got is 4. A `got` of n or more means the full path grew between the two calls.
  if (got == 0 || got >= n) return given;
  full.resize(got);
  if (full.starts_with(L"\\\\.\\")) return full;  // a device: no prefix for those
  // The two leading backslashes are replaced: \\server\share\f becomes \\?\UNC\server\share\f.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// Several Windows codes share one errno, so the exact code cannot be recovered afterwards; codes
// not listed become EIO.
int ErrnoOf(DWORD windowsError) {
  switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_NAME:
      return EINVAL;
    default:
      return EIO;
  }
}

OpenError OpenErrorOf(DWORD windowsError) {
  // Decided before the general mapping, so that InUse does not depend on how OpenFailureOf reads
  // EBUSY.
  if (windowsError == ERROR_SHARING_VIOLATION || windowsError == ERROR_LOCK_VIOLATION)
    return {OpenFailure::InUse, EBUSY};
  const int error = ErrnoOf(windowsError);
  return {OpenFailureOf(error), error};
}

bool IsDeviceName(const std::filesystem::path& path) {
  std::wstring stem = path.filename().native();
  // Cutting at the first dot drops every extension: "nul.tar.gz" leaves "nul", which matches once
  // in capitals.
  stem = stem.substr(0, stem.find(L'.'));
  while (!stem.empty() && (stem.back() == L' ' || stem.back() == L':')) stem.pop_back();
  for (wchar_t& c : stem) c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c);
  if (stem == L"NUL" || stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"CONIN$" ||
      stem == L"CONOUT$")
    return true;
  // The length test keeps COM10 an ordinary name, and the digit range does the same for COM0.
  return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
         stem[3] <= L'9';
}

bool IsDiskFile(HANDLE h) { return ::GetFileType(h) == FILE_TYPE_DISK; }

namespace {

OpenResult Refused(OpenFailure why, int error = 0) {
  OpenResult r;
  r.error = {why, error};
  return r;
}

OpenResult RefusedBySystem(DWORD windowsError) {
  OpenResult r;
  r.error = OpenErrorOf(windowsError);
  return r;
}

}  // namespace

OpenResult OpenExistingForReading(const std::filesystem::path& given) {
  // Links are resolved first, so the device check and the open both apply to the file finally
  // reached.
  const std::optional<std::filesystem::path> path = FollowLinksByRule(given);
  if (!path) return Refused(OpenFailure::ForeignLink);
  if (IsDeviceName(*path)) return Refused(OpenFailure::NotARegularFile);
  const std::wstring api = ApiPath(*path);
  // Others may go on reading, and may rename or erase it (the file stays whole for us until we
  // close it); a program that has it open for writing keeps it from us, and we it from them.
  Handle h(::CreateFileW(api.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!h.Valid()) {
    // Saved at once, because the attribute query below may overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(api.c_str());
    // A directory does not open without backup semantics: Windows says "access denied".
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return Refused(OpenFailure::IsADirectory);
    return RefusedBySystem(error);
  }
  if (!IsDiskFile(h.Get())) return Refused(OpenFailure::NotARegularFile);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.Get(), &info)) return RefusedBySystem(::GetLastError());
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Refused(OpenFailure::IsADirectory);
  OpenResult r;
  r.handle = std::move(h);
  return r;
}

int DescriptorOf(Handle&& handle, int flags) {
  if (!handle.Valid()) return -1;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.Get()), flags | _O_BINARY);
  // Only on success does the descriptor own the handle; on failure the caller's Handle keeps it
  // and still closes it.
  if (fd >= 0) handle.Release();
  return fd;
}

bool ProcessRunning(unsigned long pid) {
  Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  // A process that exists but may not be opened counts as running, so RemoveStaleTemporaries
  // leaves its files alone.
  if (!process.Valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
  DWORD code = 0;
  // An ended process can still be opened while another handle to it exists, so its exit code is
  // asked too.
  return ::GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

}  // namespace pc::windows
