// The user's state on Windows: %LOCALAPPDATA%, which Windows gives every user for what stays on
// this machine and is the user's alone.
#include "dos/user_state.h"

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "dos/windows_files.h"

namespace pc {
namespace {

using windows::ApiPath;
using windows::Handle;

bool SameSid(PSID a, PSID b) { return a != nullptr && b != nullptr && ::EqualSid(a, b); }

// Whether the directory's owner is the user who runs the program (or, for a program run with
// an administrator's rights, the administrators, who then own what it makes).
bool OwnedByUser(const std::filesystem::path& dir) {
  Handle h(::CreateFileW(ApiPath(dir).c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr));
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!h.Valid() || ::GetSecurityInfo(h.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                      nullptr, nullptr, &sd) != ERROR_SUCCESS)
    return false;
  HANDLE raw = nullptr;
  bool mine = false;
  if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
    Handle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> user(size);
    if (size != 0 && ::GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size))
      mine = SameSid(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
    if (!mine) {
      size = 0;
      ::GetTokenInformation(token.Get(), TokenOwner, nullptr, 0, &size);
      std::vector<unsigned char> defaultOwner(size);
      if (size != 0 && ::GetTokenInformation(token.Get(), TokenOwner, defaultOwner.data(), size, &size))
        mine = SameSid(owner, reinterpret_cast<TOKEN_OWNER*>(defaultOwner.data())->Owner);
    }
  }
  ::LocalFree(sd);
  return mine;
}

std::string Text(const std::filesystem::path& path) { return windows::Utf8OfPath(path); }

std::string SystemWords(DWORD error) { return ErrnoText(windows::ErrnoOf(error)); }

}  // namespace

const char* const kNoUserStateDirectory = "LOCALAPPDATA names no directory";

std::filesystem::path UserStateDirectory() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || !std::filesystem::path(local).is_absolute()) return {};
  return std::filesystem::path(local);
}

bool MakePrivateDirectory(const std::filesystem::path& dir, std::string& why) {
  std::filesystem::path at;
  for (const std::filesystem::path& part : dir) {
    at /= part;
    if (!at.has_relative_path()) continue;  // the drive and its root
    // Made with the access its parent passes on: below %LOCALAPPDATA%, the user's alone.
    if (::CreateDirectoryW(ApiPath(at).c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(ApiPath(at).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      why = Text(at) + ": " + (error == ERROR_ALREADY_EXISTS ? std::string("not a directory") : SystemWords(error));
      return false;
    }
  }
  const DWORD attributes = ::GetFileAttributesW(ApiPath(dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    why = Text(dir) + ": " + SystemWords(::GetLastError());
    return false;
  }
  // A junction in its place could lead anywhere: only a directory of its own is used.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    why = Text(dir) + ": not a directory";
    return false;
  }
  if (!OwnedByUser(dir)) {
    why = Text(dir) + ": the directory belongs to another user";
    return false;
  }
  return true;
}

DirectoryHandle OpenPrivateDirectory(const std::filesystem::path& dir, bool make, std::string& why) {
  if (!make && ::GetFileAttributesW(ApiPath(dir).c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  if (!MakePrivateDirectory(dir, why)) return {};
  return DirectoryHandle(dir);
}

NewFileClaim ClaimNewFile(const DirectoryHandle& dir, const std::string& leaf,
                          const std::filesystem::path& shown, std::string& why) {
  // CREATE_NEW fails where anything stands, a reparse point too; no sharing while it is open.
  const HANDLE file = ::CreateFileW(ApiPath(dir.EntryPath(leaf)).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return NewFileClaim::Claimed;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return NewFileClaim::Taken;
  why = Text(shown) + ": " + SystemWords(error);
  return NewFileClaim::Failed;
}

long ProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

}  // namespace pc
