#include "platform/dos/link_rule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_file.h"
#include "platform/dos/path_walk.h"
#include "platform/dos/safe_write.h"
#include "tests/support/other_user.h"
#include "tests/support/scratch_dir.h"

namespace {

using testing_support::kPlanterUid;
using testing_support::kVictimUid;

struct stat Directory(mode_t mode, uid_t owner) {
  struct stat st {};
  st.st_mode = S_IFDIR | mode;
  st.st_uid = owner;
  return st;
}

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

class LinkRuleOnDisk : public testing_support::ScratchDirTest {
 protected:
  void SetUp() override {
    if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give a link to another user";
  }
  void Link(const std::string& link, const std::string& target, uid_t owner) {
    std::filesystem::create_symlink(target, dir / link);
    ASSERT_EQ(::lchown((dir / link).c_str(), owner, owner), 0);
  }
};

// The rule holds for each link on the way, not only the first; a refused link is neither
// opened nor written through.
TEST_F(LinkRuleOnDisk, EveryLinkOnTheWayIsJudgedInItsOwnDirectory) {
  Put("a/x", "");
  Put("b/x", "");
  Put("home/pic.zed", "the picture");
  std::filesystem::permissions(dir / "a", std::filesystem::perms(01777));
  std::filesystem::permissions(dir / "b", std::filesystem::perms(01777));
  Link("a/FIRST.ZED", "../b/SECOND.ZED", ::geteuid());
  Link("b/SECOND.ZED", "../home/pic.zed", kPlanterUid);
  Link("a/OWN.ZED", "../home/pic.zed", ::geteuid());
  EXPECT_EQ(pc::PlacePath(dir / "a/OWN.ZED").path, dir / "a/../home/pic.zed");
  EXPECT_EQ(pc::PlacePath(dir / "a/OWN.ZED").leaf, "pic.zed");
  EXPECT_EQ(pc::PlacePath(dir / "home/pic.zed").path, dir / "home/pic.zed");
  EXPECT_EQ(pc::PlacePath(dir / "a/FIRST.ZED").failure, pc::OpenFailure::ForeignLink);
  EXPECT_EQ(pc::PlacePath(dir / "b/SECOND.ZED").failure, pc::OpenFailure::ForeignLink);

  pc::DosFile f;
  EXPECT_TRUE(f.OpenForReading(dir, "A\\OWN.ZED"));
  f.Close();
  EXPECT_FALSE(f.OpenForReading(dir, "A\\FIRST.ZED"));
  EXPECT_FALSE(f.Create(dir, "A\\FIRST.ZED"));
  pc::FileReplacement replacement;
  EXPECT_FALSE(replacement.Write(dir, "A\\FIRST.ZED", [](pc::DosFile& out) { out.WriteText("x"); }));
  EXPECT_EQ(replacement.refusal(), pc::WriteRefusal::ForeignLink);
  EXPECT_EQ(Get("home/pic.zed"), "the picture");
  EXPECT_EQ(List("a"), (std::set<std::string>{"x", "FIRST.ZED", "OWN.ZED"}));
  EXPECT_EQ(List("b"), (std::set<std::string>{"x", "SECOND.ZED"}));
}

}  // namespace
