// The built ZEDcells in a real window, run by an ordinary user in a shared directory where
// another user planted symbolic links to that user's own files: the kernel's file system, the
// real program, nothing written or read through the links.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/other_user.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::kPlanterUid;
using testing_support::kVictimUid;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
const std::string kProfile = "the victim's own file\n";

class SharedDirectoryWindow : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  SharedDirectoryWindow() : ScratchDirectory("zed-shared-e2e") {}

  void SetUp() override {
    if (!testing_support::CanSwitchUsers())
      GTEST_SKIP() << "only root can run the editor as an ordinary user for these cases";
    if (const auto why = testing_support::ProgramForUser(kVictimUid, dir, ZEDCELLS_PATH, kSetpriv, program_))
      GTEST_SKIP() << *why;
    Put("home/profile", kProfile);
    Put("home/secret.zed", testing_support::PictureFile(1, 1, "\x05"));
    for (const char* f : {"home", "home/profile", "home/secret.zed"}) Own(f, kVictimUid);
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared", fs::perms(01777));
  }

  void Own(const std::string& rel, uid_t uid) const {
    ASSERT_EQ(::lchown((dir / rel).c_str(), uid, static_cast<gid_t>(uid)), 0) << rel;
  }
  void Plant(const std::string& link, const std::string& target, uid_t owner) const {
    fs::create_symlink(target, dir / "shared" / link);
    Own("shared/" + link, owner);
  }

  // The editor as the victim in the shared directory, its start-up screen shown.
  std::unique_ptr<WindowedProgram> StartAsVictim(std::vector<std::string> args = {},
                                                 const std::string& stateHome = "") {
    const std::string id = std::to_string(kVictimUid);
    std::vector<std::string> all{"--reuid=" + id, "--regid=" + id, "--clear-groups", program_};
    all.insert(all.end(), args.begin(), args.end());
    auto p = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = kSetpriv, .args = all, .workingDirectory = dir / "shared", .title = "ZEDcells",
        .environment = {{"HOME", (dir / "home").string()}, {"XDG_STATE_HOME", stateHome}}});
    EXPECT_TRUE(p->WaitForWindow()) << p->Output() << p->Errors();
    EXPECT_TRUE(p->WaitForScreen([&](const Screenshot& s) {
      return p->ScreenPixel(s, 0, 10) == PaletteColor(30);
    })) << "the start-up screen never showed";
    EXPECT_TRUE(p->Capture());
    return p;
  }

  std::string program_;  // the editor, copied where the victim can run it
};

TEST_F(SharedDirectoryWindow, APlantedLinkTakesNoCutAndNoSave) {
  struct Case {
    const char* what;
    const char* link;
    uid_t linkOwner;
    const char* keys;  // xdotool keys, before the exit key
    bool written;      // the victim's file now holds what the editor wrote
  } const cases[] = {
      {"a cut through another user's link", "ZEDCELLS.TMP", kPlanterUid, "F9 F9", false},
      {"Save As through another user's link", "PIC.ZED", kPlanterUid, "s p i c Return", false},
      {"a cut through the victim's own link", "ZEDCELLS.TMP", kVictimUid, "F9 F9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir / "shared")) fs::remove_all(e.path());
    Put("home/profile", kProfile);
    Own("home/profile", kVictimUid);
    Plant(c.link, "../home/profile", c.linkOwner);
    auto editor = StartAsVictim();
    ASSERT_TRUE(editor->Key(c.keys));
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0) << editor->Errors();
    EXPECT_TRUE(fs::is_symlink(dir / "shared" / c.link));
    EXPECT_EQ(List("shared"), std::set<std::string>{c.link});
    if (c.written) {
      EXPECT_TRUE(Get("home/profile").starts_with("ZEDcells 256 colors picture"));
    } else {
      EXPECT_EQ(Get("home/profile"), kProfile);
    }
  }
}

// A loaded 1 x 1 picture fills the edit area with its one cell, colour 5; a refused one leaves
// the untitled 40 x 40 picture of colour 0 there. The victim's own link is the control that
// shows how soon the picture would have been seen.
TEST_F(SharedDirectoryWindow, APlantedLinkIsNotLoadedAtStartUp) {
  for (const uid_t owner : {kVictimUid, kPlanterUid}) {
    const bool loads = owner == kVictimUid;
    SCOPED_TRACE(loads ? "the victim's own link" : "another user's link");
    fs::remove(dir / "shared/PIC.ZED");
    Plant("PIC.ZED", "../home/secret.zed", owner);
    auto editor = StartAsVictim({"PIC.ZED"});
    const auto shown = editor->WaitForScreen(
        [&](const Screenshot& s) { return editor->Shows(s, 384, 384, 5); },
        e2e::Duration(loads ? 10000 : 2000));
    EXPECT_EQ(shown.has_value(), loads);
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0) << editor->Errors();
  }
}

// A link earlier on the way, through the built editor: the start-up file named through another
// user's link to the victim's folder is not loaded, so R has nothing to save (the victim's own
// link is the control: loaded, painted, saved over with its backup beside it); and Save As of a
// name that is the victim's own link, which leads on through another user's, writes nothing.
TEST_F(SharedDirectoryWindow, ALinkOnTheWayTakesNoStartUpFileAndNoSave) {
  const std::string secret = testing_support::PictureFile(1, 1, "\x05");
  struct Case {
    const char* what;
    uid_t subOwner;                 // of shared/sub -> ../home/docs
    bool viaOwnLink;                // shared/PIC.ZED is the victim's link to sub/secret.zed
    std::vector<std::string> args;  // the start-up file
    const char* keys;               // after a click on the first cell
    bool written;
  } const cases[] = {
      {"the start-up file through another user's link, then R", kPlanterUid, false, {"sub/secret.zed"}, "r", false},
      {"the start-up file through the victim's own link, then R", kVictimUid, false, {"sub/secret.zed"}, "r", true},
      {"Save As of the victim's link leading through another user's", kPlanterUid, true, {}, "s p i c Return", false},
      {"Save As of the victim's link leading through the victim's own", kVictimUid, true, {}, "s p i c Return", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(dir / "shared")) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(dir / "home"))
      if (e.path().filename() != "profile") fs::remove_all(e.path());
    Put("home/secret.zed", secret);
    Own("home/secret.zed", kVictimUid);
    Plant("sub", "../home", c.subOwner);
    if (c.viaOwnLink) Plant("PIC.ZED", "sub/secret.zed", kVictimUid);
    auto editor = StartAsVictim(c.args);
    const bool loads = !c.args.empty() && c.written;
    if (!c.args.empty()) {
      const auto shown = editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 384, 384, 5); },
                                               e2e::Duration(loads ? 10000 : 2000));
      EXPECT_EQ(shown.has_value(), loads);
    }
    ASSERT_TRUE(editor->Click());  // paints the first cell in colour 1
    ASSERT_TRUE(editor->Key(c.keys));
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0) << editor->Errors();
    if (!c.args.empty() && !loads) {
      EXPECT_NE(editor->Errors().find("ZEDcells: sub/secret.zed: goes through a symbolic link another user made in "
                                      "a shared directory; not followed\n"),
                std::string::npos)
          << editor->Errors();
    }
    EXPECT_EQ(List("shared"), c.viaOwnLink ? (std::set<std::string>{"sub", "PIC.ZED"}) : std::set<std::string>{"sub"});
    const std::set<std::string> home = List("home");
    EXPECT_EQ(home.contains("secret.bak"), c.written && loads) << "the backup beside the file it keeps";
    if (c.written) {
      // The loaded picture, or the untitled 40 x 40 one, with its first cell painted.
      const int side = loads ? 1 : 40;
      std::string cells(static_cast<std::size_t>(side * side), '\0');
      cells[0] = '\x01';
      EXPECT_EQ(Get("home/secret.zed"), testing_support::PictureFile(side, side, cells));
    } else {
      EXPECT_EQ(Get("home/secret.zed"), secret);
      EXPECT_FALSE(home.contains("secret.bak"));
    }
    if (loads) {
      EXPECT_EQ(Get("home/secret.bak"), secret);
    }
  }
}

// The built viewer as the victim: a picture named through another user's link on the way is
// not shown (its tone, one line, exit code 0 as for a missing file); through the victim's own
// link it is.
TEST_F(SharedDirectoryWindow, TheViewerShowsNothingThroughAnotherUsersLinkOnTheWay) {
  const std::string viewer = testing_support::CopyForUser(ZEDSHOW_PATH, dir / "bin").string();
  for (const uid_t owner : {kPlanterUid, kVictimUid}) {
    const bool shown = owner == kVictimUid;
    SCOPED_TRACE(shown ? "the victim's own link" : "another user's link");
    fs::remove_all(dir / "shared/sub");
    Plant("sub", "../home", owner);
    const std::string id = std::to_string(kVictimUid);
    WindowedProgram p(WindowedProgram::Options{
        .path = kSetpriv,
        .args = {"--reuid=" + id, "--regid=" + id, "--clear-groups", viewer, "sub/secret.zed"},
        .workingDirectory = dir / "shared", .title = "ZEDshow",
        .environment = {{"HOME", (dir / "home").string()}}});
    if (shown) {
      ASSERT_TRUE(p.WaitForWindow()) << p.Errors();
      EXPECT_TRUE(p.WaitForScreen([&](const Screenshot& s) { return p.Shows(s, 31, 31, 5); }))
          << "the picture never showed";
      ASSERT_TRUE(p.Key("space"));
    }
    EXPECT_EQ(p.WaitForExit(), 0);
    EXPECT_EQ(p.Errors(), shown ? "" : "ZEDshow: sub/secret.zed: goes through a symbolic link another user made in a "
                                       "shared directory; not followed\n");
  }
}

// The built editor's recovered picture with XDG_STATE_HOME in the shared directory: another
// user's link under the store's name, leading to a folder of the victim's, takes nothing; with
// nothing planted the store is the victim's own, private, and so is the picture.
TEST_F(SharedDirectoryWindow, ARecoveredPictureIsNeverKeptThroughAnotherUsersLinkAndIsPrivate) {
  const fs::path store = dir / "shared/zedcells";
  for (const bool planted : {true, false}) {
    SCOPED_TRACE(planted ? "another user's link as the store" : "nothing planted");
    for (const auto& e : fs::directory_iterator(dir / "shared")) fs::remove_all(e.path());
    fs::remove_all(dir / "home/docs2");
    fs::create_directory(dir / "home/docs2");
    Own("home/docs2", kVictimUid);
    if (planted) Plant("zedcells", "../home/docs2", kPlanterUid);
    auto editor = StartAsVictim({}, (dir / "shared").string());
    ASSERT_TRUE(editor->Key("F4 F4"));  // a change no save has written
    ASSERT_TRUE(editor->WaitForScreen([&](const Screenshot& s) { return editor->Shows(s, 10, 10, 1); }));
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0);
    EXPECT_TRUE(List("home/docs2").empty()) << "nothing kept in the victim's folder";
    if (planted) {
      EXPECT_NE(editor->Errors().find("ZEDcells: the unsaved picture could not be kept: " + store.string() +
                                      ": is a symbolic link; not followed\n"),
                std::string::npos)
          << editor->Errors();
      EXPECT_TRUE(fs::is_symlink(store));
      continue;
    }
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(store)));
    EXPECT_EQ(fs::status(store).permissions(), fs::perms::owner_all);
    const std::set<std::string> kept = List("shared/zedcells");
    ASSERT_EQ(kept.size(), 1u) << editor->Errors();
    EXPECT_EQ(fs::status(store / *kept.begin()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(editor->Errors().find("ZEDcells: the unsaved picture is kept in " + (store / *kept.begin()).string()),
              std::string::npos)
        << editor->Errors();
  }
}

}  // namespace
