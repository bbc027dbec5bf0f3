#pragma once
// Symbolic links in shared directories. In a directory that anyone may write to but where only
// owners may remove entries (sticky and world-writable, such as /tmp), anybody can plant a link
// under a name another user is about to read or write, leading to that user's own files. So
// there a link is followed only when it belongs to the user or to the directory's owner, as the
// kernel's protected_symlinks setting has it. The programs apply the rule themselves, to every
// link on the way to a file (path_walk.h), whatever the system's setting.
//
// On Windows the links are reparse points (symbolic links and junctions), judged by the same
// rule with the owners and directories Windows has (reparse_rule.h), at the end of a name.
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <filesystem>
#include <optional>
#endif

namespace pc {

#ifndef _WIN32
// The rule itself: may `user` follow a link owned by `linkOwner` that lies in directory `dir`?
bool LinkMayBeFollowed(uid_t linkOwner, const struct stat& dir, uid_t user);
#else
// For the entry at `path`, by the process's user; true when it is no reparse point at all.
// False too when the directory holding it cannot be looked at.
bool MayFollowLink(const std::filesystem::path& path);

// The entry a read or write of `path` finally lands on: `path` itself when it is no reparse
// point, else where its links lead, one after the other (a link to nothing yet gives the missing
// name, which a write then creates). Nothing when the rule refuses one of the links on the way.
// Reparse points in the directories above are the system's to follow.
std::optional<std::filesystem::path> FollowLinksByRule(std::filesystem::path path);
#endif

}  // namespace pc
