// Names walked one directory at a time: every link on the way judged by the rule for shared
// directories, DOS names matched in the directories the links lead to, and the directory found
// the one that is written in.
#include "dos/path_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dos/dos_file.h"
#include "dos/safe_write.h"
#include "tests/support/other_user.h"
#include "tests/support/path_shapes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kVictimUid;
using testing_support::SharedLayout;

const std::string kPicture = "the victim's picture";

// What one read or write did, as the user who made it.
std::string ReadFile(const fs::path& base, const std::string& name) {
  pc::DosFile f;
  if (!f.OpenForReading(base, name)) return "refused: " + pc::WhyNotReadable(f);
  std::string bytes;
  while (const auto b = f.ReadByte()) bytes += static_cast<char>(*b);
  return "read: " + bytes;
}

std::string CreateFile(const fs::path& base, const std::string& name) {
  pc::DosFile f;
  if (!f.Create(base, name)) return "refused: " + pc::WhyNotReadable(f);
  f.WriteText("new");
  return f.Close() ? "written" : "not written";
}

std::string ReplaceFile(const fs::path& base, const std::string& name) {
  pc::FileReplacement r;
  if (!r.Write(base, name, [](pc::DosFile& f) { f.WriteText("new"); })) {
    return r.refusal() == pc::WriteRefusal::ForeignLink ? "refused: a foreign link" : "refused";
  }
  return r.PutInPlace() ? "written" : "not written";
}

// The table of shapes, for each owner of the judged link and each way of opening a file, the
// user in the shared directory: another user's link is never followed, wherever it stands, and
// nothing changes then, neither in the user's folder nor in the shared directory; the others
// lead where they point.
TEST(PathWalk, EveryShapeOfLinkIsJudgedForEveryReadAndWrite) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give links to other users";
  struct Way {
    const char* what;
    std::function<std::string(const fs::path&, const std::string&)> run;
    bool writes;
    bool saysWhy;  // the file variable's words; a replacement only tells a foreign link apart
  } const ways[] = {
      {"reading", ReadFile, false, true},
      {"creating", CreateFile, true, true},
      {"replacing", ReplaceFile, true, false},
  };
  SharedLayout layout;
  for (const testing_support::PathShape& shape : testing_support::PathShapes()) {
    for (const testing_support::LinkOwnerCase& owner : testing_support::LinkOwners()) {
      for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.what) + " through " + shape.what + ", " + owner.what);
        if (!layout.Make({{"PIC.ZED", kPicture}})) GTEST_SKIP() << "the victim cannot reach " << layout.dir;
        layout.Plant(shape, "PIC.ZED", owner.uid);
        const auto shared = layout.SharedEntries();
        const auto reach = SharedLayout::ByName(shape, "PIC.ZED");
        const auto outcome = testing_support::RunAsUser(
            kVictimUid, [&] { return way.run(layout.dir / reach.workingDirectory, reach.name); });
        ASSERT_TRUE(outcome);
        const std::string why = shape.refusedAsTheName ? pc::kForeignLinkText : pc::kForeignLinkOnTheWayText;
        std::string expected;
        if (!owner.followed) {
          expected = way.saysWhy ? "refused: " + why : "refused: a foreign link";
        } else if (way.writes) {
          expected = "written";
        } else {
          expected = shape.dangling ? "refused: no such file" : "read: " + kPicture;
        }
        EXPECT_EQ(*outcome, expected);
        EXPECT_EQ(layout.SharedEntries(), shared) << "nothing made or taken away beside the links";
        const bool changed = owner.followed && way.writes;
        if (changed) {
          EXPECT_EQ(layout.Get("home/docs/PIC.ZED"), "new");
        } else if (shape.dangling) {
          EXPECT_FALSE(layout.Has("home/docs/PIC.ZED"));
        } else {
          EXPECT_EQ(layout.Get("home/docs/PIC.ZED"), kPicture);
        }
        EXPECT_EQ(layout.List("home/docs").size(), shape.dangling && !changed ? 0u : 1u)
            << "no temporary left behind";
      }
    }
  }
}

// Root is held to the rule as well: a link of the victim's in root's own shared directory is
// another user's for root.
TEST(PathWalk, RootFollowsOnlyItsOwnLinksInItsSharedDirectory) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give links to other users";
  SharedLayout layout;
  const testing_support::PathShape& first = testing_support::PathShapes().front();
  for (const uid_t owner : {testing_support::kPlanterUid, kVictimUid}) {
    (void)layout.Make({{"PIC.ZED", kPicture}});  // root needs no way in
    layout.Plant(first, "PIC.ZED", owner);
    EXPECT_EQ(ReadFile(layout.dir / "shared", "sub/PIC.ZED"),
              std::string("refused: ") + pc::kForeignLinkOnTheWayText);
    EXPECT_EQ(ReplaceFile(layout.dir / "shared", "sub/PIC.ZED"), "refused: a foreign link");
    EXPECT_EQ(layout.Get("home/docs/PIC.ZED"), kPicture);
  }
}

class PathWalkOnDisk : public testing_support::ScratchDirTest {};

// Each component of the name is matched as DOS names are, in the directory the walk has
// reached, also the ones a link led to; the text of a link is taken as spelt.
TEST_F(PathWalkOnDisk, DosNamesAreMatchedInTheDirectoriesTheLinksLeadTo) {
  Put("store/Pics/house.zed", "house");
  fs::create_symlink("store/Pics", dir / "pics");
  fs::create_symlink("Pics", dir / "store/here");
  EXPECT_EQ(ReadFile(dir, "PICS\\HOUSE.ZED"), "read: house");
  EXPECT_EQ(ReadFile(dir, "store/HERE/House.Zed"), "read: house");
  const pc::PlacedEntry placed = pc::PlaceDosName(dir, "PICS\\HOUSE.ZED");
  EXPECT_EQ(placed.leaf, "house.zed");
  EXPECT_EQ(placed.path, dir / "store/Pics/house.zed");
  // ".." leads out of the directory a link reached, as the kernel's walk does.
  Put("store/beside.zed", "beside");
  EXPECT_EQ(ReadFile(dir, "PICS\\..\\BESIDE.ZED"), "read: beside");
  fs::create_symlink("store/pics", dir / "lower");  // the link's own text is not a DOS name
  EXPECT_EQ(ReadFile(dir, "LOWER\\HOUSE.ZED"), "refused: no such file");
}

TEST_F(PathWalkOnDisk, LinksGoingRoundEndAsTooManyLinks) {
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  fs::create_symlink("c/c", dir / "c");
  for (const char* name : {"A", "A\\PIC.ZED", "C\\PIC.ZED"}) {
    EXPECT_EQ(ReadFile(dir, name), "refused: too many symbolic links") << name;
    EXPECT_EQ(pc::PlaceDosName(dir, name).failure, pc::OpenFailure::TooManyLinks) << name;
  }
  EXPECT_EQ(List(), (std::set<std::string>{"a", "b", "c"}));
}

// A link the user may follow, changed between the two steps of a replacement: the new file
// lands in the directory the first step found, never where the link leads now.
TEST_F(PathWalkOnDisk, TheDirectoryFoundIsTheOneWrittenIn) {
  Put("first/PIC.ZED", "first");
  Put("second/PIC.ZED", "second");
  fs::create_symlink("first", dir / "sub");
  pc::FileReplacement replacement;
  ASSERT_TRUE(replacement.Write(dir, "SUB\\PIC.ZED", [](pc::DosFile& f) { f.WriteText("new"); }));
  fs::remove(dir / "sub");
  fs::create_symlink("second", dir / "sub");
  ASSERT_TRUE(replacement.PutInPlace());
  EXPECT_EQ(Get("first/PIC.ZED"), "new");
  EXPECT_EQ(Get("second/PIC.ZED"), "second");
  EXPECT_EQ(List("first"), std::set<std::string>{"PIC.ZED"});
  EXPECT_EQ(List("second"), std::set<std::string>{"PIC.ZED"});
}

// Directories missing on the way are made only when asked, with access for the owner only.
TEST_F(PathWalkOnDisk, MissingDirectoriesAreMadeOnlyWhenAsked) {
  EXPECT_EQ(pc::PlacePath(dir / "a/b/c").failure, pc::OpenFailure::NoSuchFile);
  EXPECT_FALSE(Has("a"));
  const pc::PlacedEntry made = pc::PlacePath(dir / "a/b/c", {.makeDirectories = true});
  ASSERT_TRUE(made.ok());
  EXPECT_EQ(made.leaf, "c");
  EXPECT_FALSE(Has("a/b/c")) << "the last component is the caller's";
  for (const char* d : {"a", "a/b"})
    EXPECT_EQ(fs::status(dir / d).permissions(), fs::perms::owner_all) << d;
}

}  // namespace
