#pragma once
// The rule for links in shared directories (link_rule.h) as Windows has it. Its links are
// reparse points: symbolic links and junctions (mount points), either of which anybody who may
// create entries in a directory can plant there. Owners are security identifiers in their text
// form ("S-1-5-21-..."). A directory is shared when users at large (Everyone, Users,
// Authenticated Users, Interactive, Guests) may create entries in it but not remove other users'
// ones: C:\ProgramData and C:\Users\Public are, and so is C:\ itself as Windows sets it up.
#include <string>
#include <string_view>

namespace pc {

struct ReparseDirectory {
  std::wstring owner;
  bool othersMayAdd = false;
  bool othersMayRemove = false;
};

// May `user` follow a reparse point owned by `pointOwner` that lies in directory `dir`?
bool ReparsePointMayBeFollowed(std::wstring_view pointOwner, const ReparseDirectory& dir,
                               std::wstring_view user);

}  // namespace pc
