#include "platform/dos/link_rule.h"

#include <unistd.h>

#include <system_error>

namespace pc {
namespace {

// As the kernel's own limit on links followed in one lookup.
constexpr int kMaxLinkDepth = 40;

bool IsSharedDirectory(const struct stat& dir) {
  return (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

}  // namespace

bool LinkMayBeFollowed(uid_t linkOwner, const struct stat& dir, uid_t user) {
  return linkOwner == user || !IsSharedDirectory(dir) || linkOwner == dir.st_uid;
}

bool MayFollowLink(const std::filesystem::path& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  const std::filesystem::path parent = path.parent_path();
  struct stat dir {};
  if (::stat(parent.empty() ? "." : parent.c_str(), &dir) != 0) return false;
  return LinkMayBeFollowed(link.st_uid, dir, ::geteuid());
}

std::optional<std::filesystem::path> FollowLinksByRule(std::filesystem::path path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!MayFollowLink(path)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path link = std::filesystem::read_symlink(path, ec);
    if (ec) return path;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return path;  // a loop of links: opening it fails as the system sees fit
}

}  // namespace pc
