// The file variable on Windows: a handle opened with CreateFileW (wide names, the sharing the
// programs need), kept as the C library's descriptor so that the class is the same on every
// system; every read, write and seek goes to the handle itself.
#include "dos/dos_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cerrno>

#include "dos/dos_path.h"
#include "dos/file_stamp.h"
#include "dos/link_rule.h"
#include "dos/windows_files.h"

namespace pc {

namespace {

using windows::ApiPath;
using windows::Handle;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// Where the file pointer stands, or -1.
std::int64_t Position(HANDLE h) {
  LARGE_INTEGER here{};
  if (!::SetFilePointerEx(h, LARGE_INTEGER{}, &here, FILE_CURRENT)) return -1;
  return here.QuadPart;
}

bool MoveTo(HANDLE h, std::int64_t at) {
  LARGE_INTEGER to{};
  to.QuadPart = at;
  return ::SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t SizeOf(HANDLE h) {
  LARGE_INTEGER size{};
  return ::GetFileSizeEx(h, &size) ? size.QuadPart : -1;
}

// Opens for writing: `disposition` CREATE_ALWAYS empties an existing file, CREATE_NEW fails on
// one. Others may read what is written, as on DOS; nobody may write it meanwhile.
Handle OpenForWriting(const std::filesystem::path& path, DWORD disposition) {
  return Handle(::CreateFileW(ApiPath(path).c_str(), GENERIC_WRITE | GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

bool DosFile::OpenForReading(const std::filesystem::path& base, std::string_view name) {
  Reset();
  windows::OpenResult opened = windows::OpenExistingForReading(ResolveDosPath(base, name));
  if (!opened.handle.Valid()) return RefuseOpen(opened.error.why, opened.error.error);
  return Attach(windows::DescriptorOf(std::move(opened.handle), _O_RDONLY), Mode::Reading);
}

bool DosFile::Create(const std::filesystem::path& base, std::string_view name) {
  if (IsOpen()) Close();
  failed_ = false;
  failureError_ = 0;
  const std::optional<std::filesystem::path> path = FollowLinksByRule(ResolveDosPath(base, name));
  if (!path || windows::IsDeviceName(*path)) return false;
  // The read-only attribute holds for every user, an administrator too.
  const DWORD attributes = ::GetFileAttributesW(ApiPath(*path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return false;
  Handle h = OpenForWriting(*path, CREATE_ALWAYS);
  // A device (NUL, CON, COM1) takes the name in every directory: it is no file to create.
  if (h.Valid() && !windows::IsDiskFile(h.Get())) return false;
  return Attach(windows::DescriptorOf(std::move(h), _O_RDWR), Mode::Writing);
}

bool DosFile::CreateNew(const std::filesystem::path& path) {
  if (IsOpen()) Close();
  failed_ = false;
  failureError_ = 0;
  Handle h = OpenForWriting(path, CREATE_NEW);
  if (!h.Valid()) {
    errno = windows::ErrnoOf(::GetLastError());
    return false;
  }
  return Attach(windows::DescriptorOf(std::move(h), _O_RDWR), Mode::Writing);
}

bool DosFile::OpenForReadingIn(const DirectoryHandle& dir, const std::string& leaf) {
  Reset();
  windows::OpenResult opened = windows::OpenExistingForReading(dir.EntryPath(leaf));
  if (!opened.handle.Valid()) return RefuseOpen(opened.error.why, opened.error.error);
  return Attach(windows::DescriptorOf(std::move(opened.handle), _O_RDONLY), Mode::Reading);
}

bool DosFile::CreateNewIn(const DirectoryHandle& dir, const std::string& leaf) {
  return CreateNew(dir.EntryPath(leaf));
}

// The same file: the same volume and the same file index, whatever the names.
bool DosFile::IsEntry(const DirectoryHandle& dir, const std::string& leaf) const {
  BY_HANDLE_FILE_INFORMATION open{}, entry{};
  if (!IsOpen() || !::GetFileInformationByHandle(HandleOf(fd_), &open)) return false;
  Handle h(::CreateFileW(ApiPath(dir.EntryPath(leaf)).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h.Valid() && ::GetFileInformationByHandle(h.Get(), &entry) &&
         open.dwVolumeSerialNumber == entry.dwVolumeSerialNumber &&
         open.nFileIndexHigh == entry.nFileIndexHigh && open.nFileIndexLow == entry.nFileIndexLow;
}

bool DosFile::FillBuffer() {
  if (pos_ < fill_) return true;
  if (mode_ != Mode::Reading || failed_) return false;
  DWORD n = 0;
  if (!::ReadFile(HandleOf(fd_), buffer_.get(), static_cast<DWORD>(kBufferSize), &n, nullptr)) {
    Fail(windows::ErrnoOf(::GetLastError()));
    return false;
  }
  if (n == 0) return false;
  pos_ = 0;
  fill_ = n;
  return true;
}

// A sparse file says where its data lies (FSCTL_QUERY_ALLOCATED_RANGES): from here to the next
// allocated range, or to the end when there is none, is a hole. Any other file, or a file
// system that cannot tell, is all data.
std::uint64_t DosFile::SkipHole(std::uint64_t limit) {
  const HANDLE h = HandleOf(fd_);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_SPARSE_FILE))
    return 0;
  const std::int64_t here = Position(h);
  const std::int64_t size = SizeOf(h);
  if (here < 0 || size < 0 || here >= size) return 0;
  FILE_ALLOCATED_RANGE_BUFFER asked{};
  asked.FileOffset.QuadPart = here;
  asked.Length.QuadPart = size - here;
  FILE_ALLOCATED_RANGE_BUFFER first{};
  DWORD got = 0;
  const BOOL all = ::DeviceIoControl(h, FSCTL_QUERY_ALLOCATED_RANGES, &asked, sizeof asked, &first,
                                     sizeof first, &got, nullptr);
  if (!all && ::GetLastError() != ERROR_MORE_DATA) return 0;
  const std::int64_t data = got >= sizeof first ? std::max(here, first.FileOffset.QuadPart) : size;
  const std::uint64_t skipped = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(data - here));
  if (!MoveTo(h, here + static_cast<std::int64_t>(skipped))) {
    Fail(windows::ErrnoOf(::GetLastError()));
    return 0;
  }
  return skipped;
}

std::uint64_t DosFile::SeekAhead(std::uint64_t count) {
  const HANDLE h = HandleOf(fd_);
  const std::int64_t here = Position(h);
  const std::int64_t size = SizeOf(h);
  if (here < 0 || size < 0) {
    Fail(windows::ErrnoOf(::GetLastError()));
    return 0;
  }
  const std::uint64_t rest = size > here ? static_cast<std::uint64_t>(size - here) : 0;
  const std::uint64_t passed = std::min(count, rest);
  if (!MoveTo(h, here + static_cast<std::int64_t>(passed))) {
    Fail(windows::ErrnoOf(::GetLastError()));
    return 0;
  }
  return passed;
}

void DosFile::SkipToEnd() {
  if (mode_ != Mode::Reading || failed_) return;
  if (!::SetFilePointerEx(HandleOf(fd_), LARGE_INTEGER{}, nullptr, FILE_END))
    Fail(windows::ErrnoOf(::GetLastError()));
  pos_ = fill_ = 0;
}

bool DosFile::Rewind() {
  if (mode_ != Mode::Reading || failed_) return false;
  pos_ = fill_ = 0;
  if (!::SetFilePointerEx(HandleOf(fd_), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
    Fail(windows::ErrnoOf(::GetLastError()));
  return !failed_;
}

void DosFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < fill_ && !failed_) {
    DWORD n = 0;
    const bool wrote =
        ::WriteFile(HandleOf(fd_), buffer_.get() + done, static_cast<DWORD>(fill_ - done), &n, nullptr);
    if (!wrote || n == 0) {
      Fail(wrote ? EIO : windows::ErrnoOf(::GetLastError()));
    } else {
      done += n;
    }
  }
  // After a failure the rest is lost: DOS, too, writes what fits and drops the remainder.
  fill_ = 0;
}

int DosFile::SyncDescriptor() {
  return ::FlushFileBuffers(HandleOf(fd_)) ? 0 : windows::ErrnoOf(::GetLastError());
}

int DosFile::CloseDescriptor() { return ::_close(fd_) == 0 ? 0 : errno; }

std::int64_t DosFile::Length() const {
  if (!IsOpen()) return -1;
  const std::int64_t size = SizeOf(HandleOf(fd_));
  if (size < 0) return -1;
  return size + (mode_ == Mode::Writing ? static_cast<std::int64_t>(fill_) : 0);
}

std::uint32_t DosFile::Stamp() const {
  FILETIME written{};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  if (!IsOpen() || !::GetFileTime(HandleOf(fd_), nullptr, nullptr, &written) ||
      !::FileTimeToSystemTime(&written, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return 0;
  return PackFileStamp(DosDateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                                   local.wSecond});
}

}  // namespace pc
