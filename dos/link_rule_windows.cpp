// Links in shared directories, on Windows: reparse points judged by their owner and the access
// users at large have to their directory, each one on the way on its own, as on Linux.
#include "dos/link_rule.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>
#include <winioctl.h>

#include <array>
#include <vector>

#include "dos/reparse_rule.h"
#include "dos/windows_files.h"

namespace pc {
namespace {

using windows::ApiPath;
using windows::Handle;

// As the kernel's own limit on links followed in one lookup on Linux; Windows stops at 63.
constexpr int kMaxLinkDepth = 40;

// What DeviceIoControl(FSCTL_GET_REPARSE_POINT) gives for symbolic links and junctions (the
// system's own declaration is in the driver kit's headers only).
struct ReparseHeader {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
};
constexpr ULONG kSymlinkRelative = 1;

std::wstring SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text)) return {};
  std::wstring s(text);
  ::LocalFree(text);
  return s;
}

std::wstring CurrentUser() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  Handle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
  return SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

Handle OpenEntryItself(const std::filesystem::path& path, DWORD access) {
  return Handle(::CreateFileW(ApiPath(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr));
}

// The owner of the entry itself (a reparse point is not followed); empty when it cannot be had.
std::wstring OwnerOf(HANDLE h) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (::GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                        nullptr, &sd) != ERROR_SUCCESS)
    return {};
  std::wstring text = SidText(owner);
  ::LocalFree(sd);
  return text;
}

bool IsUsersAtLarge(PSID sid) {
  static constexpr std::array<WELL_KNOWN_SID_TYPE, 5> kBroad = {
      WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid, WinInteractiveSid, WinBuiltinGuestsSid};
  for (WELL_KNOWN_SID_TYPE type : kBroad)
    if (::IsWellKnownSid(sid, type)) return true;
  return false;
}

// The directory's owner and what its access list lets users at large do. Without an access
// list anybody may do anything; a directory that cannot be looked at counts as shared by all
// but its owner, the careful answer.
ReparseDirectory DirectoryOf(const std::filesystem::path& dir) {
  ReparseDirectory d;
  d.othersMayAdd = true;
  Handle h(::CreateFileW(ApiPath(dir.empty() ? std::filesystem::path(L".") : dir).c_str(),
                         READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!h.Valid() ||
      ::GetSecurityInfo(h.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        &owner, nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
    return d;
  d.owner = SidText(owner);
  if (dacl == nullptr) {
    d.othersMayRemove = true;
  } else {
    d.othersMayAdd = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
      ACE_HEADER* ace = nullptr;
      if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace)) || ace->AceType != ACCESS_ALLOWED_ACE_TYPE ||
          (ace->AceFlags & INHERIT_ONLY_ACE))
        continue;
      auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
      if (!IsUsersAtLarge(&allowed->SidStart)) continue;
      const ACCESS_MASK mask = allowed->Mask;
      if (mask & (FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | GENERIC_WRITE | GENERIC_ALL)) d.othersMayAdd = true;
      if (mask & (FILE_DELETE_CHILD | GENERIC_ALL)) d.othersMayRemove = true;
    }
  }
  ::LocalFree(sd);
  return d;
}

// Where the system's resolving of every reparse point on the way ends, for a system that does
// not say where one alone leads; nothing when it leads to nothing that exists.
std::optional<std::filesystem::path> FinalPath(const std::filesystem::path& path) {
  Handle h(::CreateFileW(ApiPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.Valid()) return std::nullopt;
  std::wstring final(32768, L'\0');
  const DWORD n = ::GetFinalPathNameByHandleW(h.Get(), final.data(), static_cast<DWORD>(final.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= final.size()) return std::nullopt;
  final.resize(n);
  return std::filesystem::path(final);
}

// Where a symbolic link or a junction leads; nothing for other kinds of reparse point (the
// system's own, such as files kept in a cloud), which the system resolves as it sees fit.
std::optional<std::filesystem::path> ReparseTarget(const std::filesystem::path& path) {
  Handle h = OpenEntryItself(path, 0);
  if (!h.Valid()) return std::nullopt;
  std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!::DeviceIoControl(h.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &got, nullptr))
    return FinalPath(path);
  if (got < sizeof(ReparseHeader)) return std::nullopt;
  const auto* header = reinterpret_cast<const ReparseHeader*>(buffer.data());
  std::size_t names = sizeof(ReparseHeader);
  ULONG flags = 0;
  if (header->tag == IO_REPARSE_TAG_SYMLINK) {
    flags = *reinterpret_cast<const ULONG*>(buffer.data() + names);
    names += sizeof(ULONG);
  } else if (header->tag != IO_REPARSE_TAG_MOUNT_POINT) {
    return std::nullopt;
  }
  if (names + header->substituteOffset + header->substituteLength > got) return std::nullopt;
  std::wstring target(reinterpret_cast<const wchar_t*>(buffer.data() + names + header->substituteOffset),
                      header->substituteLength / sizeof(wchar_t));
  if (target.starts_with(L"\\??\\UNC\\")) {
    target = L"\\\\" + target.substr(8);
  } else if (target.starts_with(L"\\??\\")) {
    target = target.substr(4);
  }
  if (flags & kSymlinkRelative) return path.parent_path() / target;
  return std::filesystem::path(target);
}

bool IsReparsePoint(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(ApiPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

bool ReparsePointMayBeFollowed(std::wstring_view pointOwner, const ReparseDirectory& dir,
                               std::wstring_view user) {
  const bool shared = dir.othersMayAdd && !dir.othersMayRemove;
  return (!pointOwner.empty() && pointOwner == user) || !shared ||
         (!pointOwner.empty() && pointOwner == dir.owner);
}

bool MayFollowLink(const std::filesystem::path& path) {
  if (!IsReparsePoint(path)) return true;
  Handle h = OpenEntryItself(path, READ_CONTROL);
  if (!h.Valid()) return false;
  return ReparsePointMayBeFollowed(OwnerOf(h.Get()), DirectoryOf(path.parent_path()), CurrentUser());
}

std::optional<std::filesystem::path> FollowLinksByRule(std::filesystem::path path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    if (!IsReparsePoint(path)) return path;
    if (!MayFollowLink(path)) return std::nullopt;
    const std::optional<std::filesystem::path> target = ReparseTarget(path);
    if (!target) return path;
    path = *target;
  }
  return path;  // a loop of links: opening it fails as the system sees fit
}

}  // namespace pc
