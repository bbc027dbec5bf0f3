/*
 * Tries the link-following rule on made-up owners and modes, so no real links, users or root
 * rights are needed. A link is refused only when its directory is both sticky and world-writable
 * and the link belongs to neither the user nor the directory's owner.
 */
#include "dos/link_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/other_user.h"

namespace {

using testing_support::kPlanterUid;
using testing_support::kVictimUid;

struct stat Directory(mode_t mode, uid_t owner) {
  struct stat st {};
  st.st_mode = S_IFDIR | mode;
  st.st_uid = owner;
  return st;
}

// Each followed case lifts one of those conditions; 01775, for instance, keeps the sticky bit but
// lacks write permission for others. Root as the user gets no exemption.
TEST(LinkRule, OnlySharedDirectoriesHoldLinksThatAreNotFollowed) {
  struct Case {
    const char* what;
    mode_t dirMode;
    uid_t dirOwner, linkOwner, user;
    bool followed;
  } const cases[] = {
      {"another user's link in a sticky world-writable directory", 01777, 0, kPlanterUid, kVictimUid, false},
      {"the same, for root", 01777, 0, kPlanterUid, 0, false},
      {"the user's own link there", 01777, 0, kVictimUid, kVictimUid, true},
      {"the directory owner's link there", 01777, kPlanterUid, kPlanterUid, kVictimUid, true},
      {"root's link in root's /tmp", 01777, 0, 0, kVictimUid, true},
      {"world-writable, not sticky", 0777, 0, kPlanterUid, kVictimUid, true},
      {"sticky, writable by its group only", 01775, 0, kPlanterUid, kVictimUid, true},
      {"an ordinary directory", 0755, kPlanterUid, kPlanterUid, kVictimUid, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pc::LinkMayBeFollowed(c.linkOwner, Directory(c.dirMode, c.dirOwner), c.user), c.followed)
        << c.what;
}

}  // namespace
