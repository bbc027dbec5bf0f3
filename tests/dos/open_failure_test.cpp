// Why a file did not open for reading: the reason the open itself met, in the words the
// programs print on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "tests/support/hostile_files.h"
#include "tests/support/other_user.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using pc::OpenFailure;
using testing_support::NotAFile;

class OpenFailureTest : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  OpenFailureTest() : ScratchDirectory("zed-open") {}

  struct Seen {
    bool opened;
    OpenFailure why;
    int error;
    std::string text;
  };
  Seen Open(const std::string& name) {
    pc::DosFile f;
    const bool opened = f.OpenForReading(dir, name);
    return {opened, f.openFailure(), f.openError(), pc::WhyNotReadable(f)};
  }
};

// Each thing that can stand at (or in the way of) a name, with the reason and the words.
TEST_F(OpenFailureTest, EachRefusalIsReportedAsTheOpenMetIt) {
  Put("PIC.ZED", "T\r\n1\r\n1\r\n\x05");
  fs::create_directory(dir / "DIR.ZED");
  fs::create_symlink("LOOPB", dir / "LOOPA");
  fs::create_symlink("LOOPA", dir / "LOOPB");
  fs::create_symlink("GONE.ZED", dir / "DANGLING.ZED");
  NotAFile idlePipe(NotAFile::Kind::IdlePipe, dir / "IDLE.ZED");
  NotAFile heldPipe(NotAFile::Kind::HeldPipe, dir / "HELD.ZED");
  NotAFile socket(NotAFile::Kind::Socket, dir / "SOCK.ZED");
  NotAFile zero(NotAFile::Kind::ZeroDevice, dir / "ZERO.ZED");
  struct Case {
    std::string name;
    OpenFailure why;
    int error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing.zed", OpenFailure::NoSuchFile, ENOENT, "no such file"},
      {"NODIR\\PIC.ZED", OpenFailure::NoSuchFile, ENOENT, "no such file"},
      {"dangling.zed", OpenFailure::NoSuchFile, ENOENT, "no such file"},
      {"PIC.ZED\\X", OpenFailure::NotADirectory, ENOTDIR, "a part of the path is not a directory"},
      {"dir.zed", OpenFailure::IsADirectory, 0, "is a directory"},
      {"idle.zed", OpenFailure::NotARegularFile, 0, "not a regular file"},
      {"held.zed", OpenFailure::NotARegularFile, 0, "not a regular file"},
      {"sock.zed", OpenFailure::NotARegularFile, ENXIO, "not a regular file"},
      {"zero.zed", OpenFailure::NotARegularFile, 0, "not a regular file"},
      {"LOOPA", OpenFailure::TooManyLinks, ELOOP, "too many symbolic links"},
      {std::string(300, 'N'), OpenFailure::NameTooLong, ENAMETOOLONG, "the name is too long"},
  };
  for (const Case& c : cases) {
    const Seen seen = Open(c.name);
    EXPECT_FALSE(seen.opened) << c.name;
    EXPECT_EQ(seen.why, c.why) << c.name;
    EXPECT_EQ(seen.error, c.error) << c.name;
    EXPECT_EQ(seen.text, c.text) << c.name;
  }
}

// The reason belongs to the last open: one that opens clears what a failed one left.
TEST_F(OpenFailureTest, AnOpenThatSucceedsLeavesNoReason) {
  Put("PIC.ZED", "x");
  pc::DosFile f;
  ASSERT_FALSE(f.OpenForReading(dir, "NOPE.ZED"));
  ASSERT_EQ(f.openFailure(), OpenFailure::NoSuchFile);
  ASSERT_TRUE(f.OpenForReading(dir, "pic.zed"));
  EXPECT_EQ(f.openFailure(), OpenFailure::None);
  EXPECT_EQ(f.openError(), 0);
}

// Another user's link in a sticky world-writable directory leads to a file that would open: the
// reason is the link rule, not the file behind it.
TEST_F(OpenFailureTest, ARefusedLinkIsReportedAsSuch) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give a link to another user";
  Put("store/pic.zed", "T\r\n1\r\n1\r\n\x05");
  fs::create_directory(dir / "shared");
  fs::permissions(dir / "shared", fs::perms(01777));
  fs::create_symlink("../store/pic.zed", dir / "shared/PIC.ZED");
  ASSERT_EQ(::lchown((dir / "shared/PIC.ZED").c_str(), testing_support::kPlanterUid,
                     testing_support::kPlanterUid), 0);
  const Seen seen = Open("shared\\pic.zed");
  EXPECT_FALSE(seen.opened);
  EXPECT_EQ(seen.why, OpenFailure::ForeignLink);
  EXPECT_EQ(seen.error, 0);
  EXPECT_EQ(seen.text, "is a symbolic link another user made in a shared directory; not followed");
  EXPECT_TRUE(Open("store\\pic.zed").opened);  // the file itself is readable
}

// Root reads every file; an ordinary user is refused a file without read permission, and one in
// a directory it may not search.
TEST_F(OpenFailureTest, AFileTheUserMayNotReadIsPermissionDenied) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can open as an ordinary user";
  fs::permissions(dir, fs::perms(0755));
  if (!testing_support::UserCanReach(testing_support::kVictimUid, dir, X_OK))
    GTEST_SKIP() << "an ordinary user cannot reach " << dir << " (a private TMPDIR?)";
  Put("SECRET.ZED", "x");
  fs::permissions(dir / "SECRET.ZED", fs::perms(0600));
  Put("closed/PIC.ZED", "x");
  fs::permissions(dir / "closed", fs::perms(0700));
  for (const char* name : {"secret.zed", "CLOSED\\PIC.ZED"}) {
    const auto text = testing_support::RunAsUser(testing_support::kVictimUid, [&] {
      const Seen seen = Open(name);
      return std::string(seen.opened ? "opened" : "") +
             (seen.why == OpenFailure::PermissionDenied ? "" : "another reason: ") + seen.text;
    });
    ASSERT_TRUE(text) << name;
    EXPECT_EQ(*text, "permission denied") << name;
  }
}

// Errors no case above names still reach the user, in the system's words.
TEST(OpenFailureText, AnyOtherErrorIsTheSystemsOwnWordsLowerCased) {
  EXPECT_EQ(pc::OpenFailureOf(EIO), OpenFailure::SystemError);
  EXPECT_EQ(pc::WhyNotReadable(OpenFailure::SystemError, EIO), "input/output error");
}

}  // namespace
