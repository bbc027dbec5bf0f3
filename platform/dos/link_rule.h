#pragma once
// Symbolic links in shared directories. In a directory that anyone may write to but where only
// owners may remove entries (sticky and world-writable, such as /tmp), anybody can plant a link
// under a name another user is about to read or write, leading to that user's own files. So
// there a link is followed only when it belongs to the user or to the directory's owner, as the
// kernel's protected_symlinks setting has it. The programs apply the rule themselves, to every
// link on the way to a file (path_walk.h), whatever the system's setting.
#include <sys/stat.h>
#include <sys/types.h>

namespace pc {

// The rule itself: may `user` follow a link owned by `linkOwner` that lies in directory `dir`?
bool LinkMayBeFollowed(uid_t linkOwner, const struct stat& dir, uid_t user);

}  // namespace pc
