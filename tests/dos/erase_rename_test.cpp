/*
 * Runs erasing and renaming against real files in a scratch directory, then compares the listing
 * and the contents, so a call that returns the right value but damages something still fails.
 * Names passed to EraseFile and RenameFile are DOS names, matched whatever their case, while the
 * no-replace renames below them take entries already placed by PlacePath. The last test chains
 * create, erase and rename in the order a save with a backup needs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "dos/dos_file.h"
#include "dos/erase_rename.h"
#include "dos/no_replace_rename.h"
#include "dos/path_walk.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace pc;
using Names = std::set<std::string>;

class EraseRename : public testing_support::ScratchDirTest {};

TEST_F(EraseRename, EraseRemovesOnlyAnExistingFile) {
  Put("pic.zed", "p");
  Put("Sub/keep.zed", "k");
  Run([&] {
    EXPECT_TRUE(EraseFile("PIC.ZED"));
    EXPECT_FALSE(EraseFile("PIC.ZED"));  // gone now
    EXPECT_FALSE(EraseFile("MISSING.ZED"));
    EXPECT_FALSE(EraseFile("SUB"));  // a directory
    EXPECT_FALSE(EraseFile("NODIR\\KEEP.ZED"));
    EXPECT_FALSE(EraseFile(""));
  });
  // The listing shows the refused calls left the directory Sub in place; its file is checked next.
  EXPECT_EQ(List(), Names{"Sub"});
  EXPECT_EQ(Get("Sub/keep.zed"), "k");
}

TEST_F(EraseRename, RenameMovesTheFileToItsNewName) {
  Put("pic.zed", "picture");
  Put("Sub/.keep", "");
  Run([&] {
    EXPECT_TRUE(RenameFile("PIC.ZED", "PIC.BAK"));
    // The source finds the PIC.BAK made by the call before, and SUB finds Sub, but the new last
    // part matches nothing and so keeps its spelling, Moved.Zed.
    EXPECT_TRUE(RenameFile("pic.bak", "SUB\\Moved.Zed"));
  });
  EXPECT_EQ(List(), Names{"Sub"});
  EXPECT_EQ(List("Sub"), (Names{".keep", "Moved.Zed"}));
  EXPECT_EQ(Get("Sub/Moved.Zed"), "picture");
}

TEST_F(EraseRename, RenameRefusesAndChangesNothing) {
  Put("pic.zed", "new");
  Put("pic.bak", "old");
  Put("Sub/.keep", "");
  struct Case {
    const char* from;
    const char* to;
  };
  const Case table[] = {
      {"PIC.ZED", "PIC.BAK"},  // onto an existing file, found whatever its case
      {"PIC.ZED", "pic.zed"},  // onto itself
      {"PIC.ZED", "SUB"},      // onto a directory
      {"MISSING.ZED", "OTHER.ZED"},
      {"PIC.ZED", "NODIR\\PIC.ZED"},
  };
  Run([&] {
    for (const Case& c : table) EXPECT_FALSE(RenameFile(c.from, c.to)) << c.from << " -> " << c.to;
  });
  // The lower-case names must survive too: PIC.ZED to pic.zed differs only in case, yet both find
  // the same entry, so it counts as an existing target.
  EXPECT_EQ(List(), (Names{"pic.zed", "pic.bak", "Sub"}));
  EXPECT_EQ(Get("pic.zed"), "new");
  EXPECT_EQ(Get("pic.bak"), "old");
  EXPECT_EQ(List("Sub"), Names{".keep"});
}

// The way the build chose and the portable one, which systems without a no-replace rename use:
// checked here on every system.
TEST_F(EraseRename, BothWaysOfRenamingWithoutReplacingKeepEveryExistingName) {
  using Rename = bool (*)(const DirectoryHandle&, const std::string&, const DirectoryHandle&,
                          const std::string&);
  struct Way {
    const char* name;
    Rename way;
    // Both names as entries of their directories, a link at the end not followed.
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to) const {
      // If the last link were followed, "dangling" would be placed as "nowhere", a free name, and
      // the test could not see whether the link itself is protected.
      const PlacedEntry a = PlacePath(from, {.followLast = false});
      const PlacedEntry b = PlacePath(to, {.followLast = false});
      return a.ok() && b.ok() && way(a.dir, a.leaf, b.dir, b.leaf);
    }
  };
  for (const Way& way : {Way{"chosen", RenameNoReplace}, Way{"by link", RenameNoReplaceByLink}}) {
    // The first way leaves b, Dir and dangling behind, so the tree is rebuilt for the second to
    // start from the same state.
    std::filesystem::remove_all(dir / "w");
    Put("w/a", "a");
    Put("w/b", "b");
    Put("w/Sub/.keep", "");
    std::filesystem::create_symlink("nowhere", dir / "w/dangling");
    const auto at = [&](const char* rel) { return dir / "w" / rel; };
    EXPECT_FALSE(way.rename(at("a"), at("b"))) << way.name;
    // POSIX rename() reports success when both names are the same file; here that must be a
    // refusal.
    EXPECT_FALSE(way.rename(at("a"), at("a"))) << way.name;
    EXPECT_FALSE(way.rename(at("a"), at("Sub"))) << way.name;
    // An existence check that follows links would find nothing at this name and let the link be
    // overwritten.
    EXPECT_FALSE(way.rename(at("a"), at("dangling"))) << way.name;
    EXPECT_FALSE(way.rename(at("missing"), at("c"))) << way.name;
    EXPECT_FALSE(way.rename(at("a"), at("nodir/c"))) << way.name;
    EXPECT_EQ(List("w"), (Names{"a", "b", "Sub", "dangling"})) << way.name;
    EXPECT_EQ(Get("w/a"), "a") << way.name;
    EXPECT_EQ(Get("w/b"), "b") << way.name;

    EXPECT_TRUE(way.rename(at("a"), at("Sub/c"))) << way.name;
    // Systems generally refuse hard links to directories, so linking the new name and unlinking
    // the old cannot be the whole of the portable way.
    EXPECT_TRUE(way.rename(at("Sub"), at("Dir"))) << way.name;  // a directory too
    EXPECT_EQ(List("w"), (Names{"b", "Dir", "dangling"})) << way.name;
    EXPECT_EQ(Get("w/Dir/c"), "a") << way.name;
  }
}

// The editor's save with a backup copy, as it uses these services.
TEST_F(EraseRename, BackupSequenceKeepsThePreviousVersion) {
  Put("pic.zed", "previous");
  Put("pic.bak", "older");
  Run([&] {
    DosFile f;
    // Create finds the old pic.bak and empties it, which is harmless only because that older
    // backup is about to be erased anyway.
    ASSERT_TRUE(f.Create("PIC.BAK"));
    ASSERT_TRUE(f.Close());
    // The name must be free first, since RenameFile refuses an existing target.
    ASSERT_TRUE(EraseFile("PIC.BAK"));
    ASSERT_TRUE(RenameFile("PIC.ZED", "PIC.BAK"));
    ASSERT_TRUE(f.Create("PIC.ZED"));
    f.WriteText("current");
    EXPECT_TRUE(f.Close());
  });
  // Both names are now upper case: with the lower-case entries erased or moved away, nothing
  // matched and the names were made as given.
  EXPECT_EQ(List(), (Names{"PIC.BAK", "PIC.ZED"}));
  EXPECT_EQ(Get("PIC.BAK"), "previous");
  EXPECT_EQ(Get("PIC.ZED"), "current");
}

}  // namespace
