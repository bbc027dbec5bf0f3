/*
 * Judges links by owners and directory mode bits alone: mode 1777 counts as shared, 0777 or 1755
 * does not.
 */
#include "dos/link_rule.h"

namespace pc {
namespace {

bool IsSharedDirectory(const struct stat& dir) {
  return (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

}  // namespace

bool LinkMayBeFollowed(uid_t linkOwner, const struct stat& dir, uid_t user) {
  return linkOwner == user || !IsSharedDirectory(dir) || linkOwner == dir.st_uid;
}

}  // namespace pc
