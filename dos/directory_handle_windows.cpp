// A directory on Windows, held by its path: what is done in it goes to the path's entries.
#include "dos/directory_handle.h"

#include <windows.h>

#include <system_error>
#include <utility>

#include "dos/windows_files.h"

namespace pc {
namespace {

using windows::ApiPath;

// 100-nanosecond ticks from 1601-01-01 (a FILETIME's count) to 1970-01-01.
constexpr long long kTicksTo1970 = 116444736000000000LL;

// Shifts the count to the 1970 epoch: 116444736010000000 ticks leave 10,000,000, which is one
// second after it. Earlier times come out negative.
std::chrono::system_clock::time_point TimeOf(const FILETIME& t) {
  // The high half is widened first, since shifting a 32-bit value by 32 is undefined; high 1 and
  // low 5 give 4294967301.
  const long long ticks =
      static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<long long, std::ratio<1, 10000000>>(ticks - kTicksTo1970)));
}

}  // namespace

DirectoryHandle::DirectoryHandle(std::filesystem::path path) : path_(std::move(path)) {}

// Tells only that a path was given; the directory itself may be missing.
bool DirectoryHandle::IsOpen() const { return !path_.empty(); }

std::filesystem::path DirectoryHandle::EntryPath(const std::string& leaf) const {
  // The leaf must be relative: an absolute one would replace path_ in the join.
  return path_ / windows::PathOfUtf8(leaf);
}

bool DirectoryHandle::IsSameAs(const DirectoryHandle& other) const {
  std::error_code ec;
  // On an error equivalent returns false, so a directory that cannot be examined matches nothing.
  return IsOpen() && other.IsOpen() && std::filesystem::equivalent(path_, other.path_, ec);
}

std::vector<std::string> DirectoryHandle::Entries() const {
  std::vector<std::string> names;
  std::error_code ec;
  // An error at the start gives an empty list, a later one ends the loop and keeps the names
  // gathered so far. The iterator itself leaves out "." and "..".
  for (std::filesystem::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(windows::Utf8OfPath(it->path().filename()));
  return names;
}

DirectoryHandle::Kind DirectoryHandle::KindOf(const std::string& leaf) const {
  const std::filesystem::path entry = EntryPath(leaf);
  if (windows::IsDeviceName(entry)) return Kind::Other;
  const DWORD attributes = ::GetFileAttributesW(ApiPath(entry).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Nothing;
  // Tested before the directory bit because a junction carries both: 0x410 is 0x400 (reparse
  // point) plus 0x10 (directory), and must come out as Other.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Kind::Other;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Directory : Kind::File;
}

std::optional<std::chrono::system_clock::time_point> DirectoryHandle::FileWritten(
    const std::string& leaf) const {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(ApiPath(EntryPath(leaf)).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return std::nullopt;
  return TimeOf(data.ftLastWriteTime);
}

// Windows writes a rename through to the disk itself (MOVEFILE_WRITE_THROUGH).
void DirectoryHandle::Sync() const {}

}  // namespace pc
