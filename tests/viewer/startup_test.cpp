// The viewer's ways in and out: registration failures, no argument, a file that cannot be
// opened, a graphics mode that cannot be entered, and the one key (or the window closed).
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "pc/graph.h"
#include "pc/keyboard.h"
#include "tests/support/other_user.h"
#include "tests/support/path_shapes.h"
#include "tests/support/run_helpers.h"
#include "tests/viewer/viewer_run.h"

namespace {

using viewer_test::ViewerRun;

const std::string kSmallPicture = "ZED\r\n2\r\n2\r\n\x01\x02\x03\x04";

// Every way the viewer ends once graphics have started: its exit code, its tone, how many script
// steps it took, and that it left graphics without a word on the console.
TEST(ViewerExit, EachPathEndsOutOfGraphicsWithItsCodeAndTone) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    pc::InputScript script;
    bool toned;            // 500 Hz for 300 ms on the still blank screen
    std::size_t keysRead;  // script steps taken
    bool drawn;            // the picture screen was drawn
    std::string error = "";  // what standard error was told
  };
  const Case cases[] = {
      {"no argument", {}, pc::InputScript().Key(' '), false, 0, false},
      {"missing file", {"NOPE.ZED"}, pc::InputScript().Key(' '), true, 0, false,
       "ZEDshow: NOPE.ZED: no such file\n"},
      {"a directory by that name", {"SUB"}, pc::InputScript().Key(' '), true, 0, false,
       "ZEDshow: SUB: is a directory\n"},
      {"a missing directory", {"NODIR/PIC.ZED"}, pc::InputScript().Key(' '), true, 0, false,
       "ZEDshow: NODIR/PIC.ZED: no such file\n"},
      {"a picture and a key", {"PIC.ZED"}, pc::InputScript().Key('x').Key('y'), false, 1, true},
      {"a picture and F1", {"PIC.ZED"}, pc::InputScript().Extended(pc::scan::F1), false, 1, true},
      {"a picture and Esc", {"PIC.ZED"}, pc::InputScript().Key(27), false, 1, true},
      {"a picture and the window closed", {"PIC.ZED"}, pc::InputScript().CloseWindow().Key('x'), false, 1, true},
      {"further arguments ignored", {"PIC.ZED", "NOPE.ZED", "x"}, pc::InputScript().Key(' '), false, 1, true},
      {"the name in another case", {"pic.zed"}, pc::InputScript().Key(' '), false, 1, true},
      // "--" ends the options: the next argument is the picture's name whatever it looks like.
      {"a name after --", {"--", "--help"}, pc::InputScript().Key(' '), false, 1, true},
      {"a missing name after --", {"--", "--nope"}, pc::InputScript().Key(' '), true, 0, false,
       "ZEDshow: --nope: no such file\n"},
      {"-- alone", {"--"}, pc::InputScript().Key(' '), false, 0, false},
  };
  for (const Case& c : cases) {
    ViewerRun run(c.script);
    run.Put("pic.zed", kSmallPicture);
    run.Put("--HELP", kSmallPicture);
    std::filesystem::create_directory(run.dir / "SUB");
    const pc::RunResult r = run.Run(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_FALSE(r.inputExhausted) << c.what << ": " << r.error;
    EXPECT_EQ(run.host.console(), "") << c.what;
    EXPECT_EQ(run.host.errors(), c.error) << c.what;
    EXPECT_EQ(run.host.graphicsEntered(), 1) << c.what;
    EXPECT_FALSE(run.host.inGraphics()) << c.what;
    EXPECT_EQ(run.host.stepsDelivered(), c.keysRead) << c.what;
    if (c.toned) {
      EXPECT_EQ(run.host.tones(), (std::vector<pc::ToneRecord>{{500, 300}})) << c.what;
      EXPECT_EQ(run.host.blankAtTone(), std::vector<bool>{true}) << c.what;
      EXPECT_GE(run.host.clockMs(), 300u) << c.what;  // the tone held the program
    } else {
      EXPECT_TRUE(run.host.tones().empty()) << c.what;
    }
    EXPECT_EQ(run.screen().Pixel(0, 0) == 23, c.drawn) << c.what;
  }
}

std::vector<std::uint8_t> Damaged(std::span<const std::uint8_t> image) {
  std::vector<std::uint8_t> copy(image.begin(), image.end());
  copy[copy.size() / 2] ^= 0x5A;
  return copy;
}

// A damaged font or driver: one line on the text screen, exit code 1, graphics never started.
TEST(ViewerStartupFail, ReportsTheDamagedImageAndEndsWithCodeOne) {
  struct Case { bool fontDamaged; const char* line; bool fontRegistered; };
  const Case cases[] = {
      {true, "Gothic Font : Invalid font file ()\n", false},
      {false, "SVGA Driver : Invalid device driver file ()\n", true},
  };
  for (const Case& c : cases) {
    zed::viewer::StartupImages images = zed::viewer::LinkedStartupImages();
    const std::vector<std::uint8_t> bad = Damaged(c.fontDamaged ? images.gothic : images.driver);
    (c.fontDamaged ? images.gothic : images.driver) = bad;
    ViewerRun run;
    run.Put("pic.zed", kSmallPicture);
    const pc::RunResult r = run.Run({"PIC.ZED"}, images);
    EXPECT_EQ(r.exitCode, 1) << c.line;
    EXPECT_FALSE(r.inputExhausted) << c.line;
    EXPECT_EQ(run.host.console(), c.line);
    EXPECT_EQ(run.host.graphicsEntered(), 0) << c.line;
    EXPECT_EQ(run.host.stepsDelivered(), 0u) << c.line;
    EXPECT_EQ(run.machine.graph().fonts[pc::GothicFont] != nullptr, c.fontRegistered) << c.line;
  }
}

// When the mode cannot be entered, the first drawing ends the program through the library; the
// paths that draw nothing still end with code 0.
TEST(ViewerWithoutDisplay, OnlyAPictureToDrawEndsWithTheLibraryMessage) {
  struct Case { const char* what; std::vector<std::string> args; int code; const char* console; bool toned; };
  const Case cases[] = {
      {"a picture", {"PIC.ZED"}, 1, "BGI Error: Graphics not initialized (use InitGraph)\n", false},
      {"no argument", {}, 0, "", false},
      {"missing file", {"NOPE.ZED"}, 0, "", true},
  };
  for (const Case& c : cases) {
    ViewerRun run(pc::InputScript().Key(' '), /*canDisplay=*/false);
    run.Put("pic.zed", kSmallPicture);
    const pc::RunResult r = run.Run(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.what;
    EXPECT_EQ(run.host.console(), c.console) << c.what;
    EXPECT_EQ(run.host.tones().size(), c.toned ? 1u : 0u) << c.what;
    EXPECT_EQ(run.host.stepsDelivered(), 0u) << c.what;
  }
}

// In a sticky, world-writable directory (like /tmp) the viewer follows only the links of the
// user or of the directory's owner: another user's link is refused like a missing file, and
// standard error says it was the link.
TEST(ViewerSharedDirectory, OnlyTheUsersOrTheDirectoryOwnersLinksAreFollowed) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can give a link to another user";
  struct Case {
    const char* what;
    uid_t linkOwner;
    bool shown;
  } const cases[] = {
      {"another user's link", testing_support::kPlanterUid, false},
      {"the user's own link", ::geteuid(), true},
  };
  for (const Case& c : cases) {
    ViewerRun run;
    run.Put("store/pic.zed", kSmallPicture);
    std::filesystem::permissions(run.dir, std::filesystem::perms(01777));
    std::filesystem::create_symlink("store/pic.zed", run.dir / "PIC.ZED");
    ASSERT_EQ(::lchown((run.dir / "PIC.ZED").c_str(), c.linkOwner, c.linkOwner), 0);
    const pc::RunResult r = run.Run({"PIC.ZED"});
    EXPECT_EQ(r.exitCode, 0) << c.what;
    EXPECT_EQ(run.host.tones().empty(), c.shown) << c.what;
    EXPECT_EQ(run.screen().Pixel(0, 0) == 23, c.shown) << c.what;
    EXPECT_EQ(run.host.errors(),
              c.shown ? "" : "ZEDshow: PIC.ZED: is a symbolic link another user made in a shared "
                             "directory; not followed\n")
        << c.what;
  }
}

// The viewer through every shape of path (path_shapes.h), as the user in the shared directory:
// another user's link anywhere on the way is refused like a missing file, with the tone and a
// line that says it was a link; the links the rule allows lead to the user's picture.
TEST(ViewerSharedDirectory, EveryLinkOnTheWayIsJudged) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can act as the two users";
  testing_support::SharedLayout layout;
  for (const testing_support::PathShape& shape : testing_support::PathShapes()) {
    for (const testing_support::LinkOwnerCase& owner : testing_support::LinkOwners()) {
      SCOPED_TRACE(std::string(shape.what) + ", " + owner.what);
      if (!layout.Make({{"PIC.ZED", kSmallPicture}})) GTEST_SKIP() << "the victim cannot reach " << layout.dir;
      layout.Plant(shape, "PIC.ZED", owner.uid);
      const testing_support::Reach reach = testing_support::SharedLayout::ByName(shape, "PIC.ZED");
      const auto seen = testing_support::RunAsUser(testing_support::kVictimUid, [&] {
        ViewerRun run;
        run.machine.workingDirectory() = layout.dir / reach.workingDirectory;
        const pc::RunResult r = run.Run({reach.name});
        return std::to_string(r.exitCode) + "|" + std::to_string(run.host.tones().size()) + "|" +
               (run.screen().Pixel(0, 0) == 23 ? "shown" : "not shown") + "|" + run.host.errors();
      });
      ASSERT_TRUE(seen);
      std::string expected = "0|0|shown|";
      if (!owner.followed) {
        expected = "0|1|not shown|ZEDshow: " + reach.name + ": " +
                   (shape.refusedAsTheName ? "is" : "goes through") +
                   " a symbolic link another user made in a shared directory; not followed\n";
      } else if (shape.dangling) {
        expected = "0|1|not shown|ZEDshow: " + reach.name + ": no such file\n";
      }
      EXPECT_EQ(*seen, expected);
    }
  }
}

}  // namespace
