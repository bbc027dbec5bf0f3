// The SDL host through a real window: the input probe reports what reaches the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/host_contract/probe_layout.h"

namespace {

using e2e::Color;
using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::WindowedProgram;

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    // A backward search from position 0 can match only at the start of the line, so this is a
    // prefix test that does not scan the rest.
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

// Each test calls Start itself, since some pass arguments; the helpers read through probe_ and
// need that call first. The tests judge the host by the lines the probe writes and by screenshots
// of its window.
class ProbeTest : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> args = {}) {
    probe_ = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = INPUT_PROBE_PATH, .args = std::move(args), .workingDirectory = {},
        .title = "InputProbe", .environment = {}});
    ASSERT_TRUE(probe_->WaitForLine("ready")) << probe_->Output() << probe_->Errors();
    ASSERT_TRUE(probe_->WaitForWindow());
  }

  std::vector<std::string> Lines(std::string_view prefix) {
    // The output is read afresh on each call and goes back to the probe's start, so counts only
    // grow and expected lists must include the lines of earlier steps.
    return LinesStartingWith(probe_->OutputLines(), prefix);
  }

  // Waits until `count` lines with `prefix` were written, then gives them all.
  std::vector<std::string> WaitForLines(std::string_view prefix, std::size_t count) {
    // The result of the wait is not used: after a timeout the caller gets the shorter list, and
    // its own comparison reports what is missing.
    e2e::WaitUntil([&] { return Lines(prefix).size() >= count; });
    return Lines(prefix);
  }

  // Types a marker key and waits for it: everything sent before it has been seen.
  void Sync() {
    // Counted before the marker is typed, as the marker's own line could otherwise already be in
    // the count and the wait would look for one too many. Each Sync leaves one more "key " line in
    // the output.
    const std::size_t before = Lines("key ").size();
    ASSERT_TRUE(probe_->Type("x"));
    ASSERT_GT(WaitForLines("key ", before + 1).size(), before) << probe_->Output();
  }

  std::unique_ptr<WindowedProgram> probe_;
};

TEST_F(ProbeTest, KeysArriveWithTheirDosCodesAndHostKeysNeverReachTheProgram) {
  Start();
  ASSERT_TRUE(probe_->Focus());
  struct Case {
    const char* xdotoolKey;
    const char* seen;  // empty: the program must not see it
  };
  // A plain key is reported as one code, such as 90 for shift+z, and an extended one as 0 followed
  // by its scan code, such as 0 59 for F1.
  const Case cases[] = {
      {"a", "key 97"},        {"shift+z", "key 90"},  {"space", "key 32"},
      {"1", "key 49"},        {"asciitilde", "key 126"}, {"Return", "key 13"},
      {"KP_Enter", "key 13"}, {"Escape", "key 27"},   {"BackSpace", "key 8"},
      {"Tab", "key 9"},       {"alt+Return", ""},     {"F1", "key 0 59"},
      {"F9", "key 0 67"},     {"F10", "key 0 68"},    {"ctrl+F10", ""},
      {"F11", "key 0 133"},   {"F12", "key 0 134"},   {"Home", "key 0 71"},
      {"Up", "key 0 72"},     {"Prior", "key 0 73"},  {"Left", "key 0 75"},
      {"Right", "key 0 77"},  {"End", "key 0 79"},    {"Down", "key 0 80"},
      {"Next", "key 0 81"},   {"Insert", "key 0 82"}, {"Delete", "key 0 83"},
      {"ctrl+a", "key 1"},
  };
  std::vector<std::string> expected;
  std::string keys;
  for (const Case& c : cases) {
    keys += std::string(c.xdotoolKey) + " ";
    // A key the program must not see adds nothing to the list but is still sent among the others,
    // so if it leaked through, the extra line would break the comparison of the whole list.
    if (*c.seen) expected.push_back(c.seen);
  }
  ASSERT_TRUE(probe_->Key(keys));
  // Capital Q, code 81, ends the probe with exit code 3. Waiting for that exit before reading the
  // lines means that no key is still on its way when the lists are compared.
  ASSERT_TRUE(probe_->Key("shift+q"));
  EXPECT_EQ(probe_->WaitForExit(), 3) << probe_->Output() << probe_->Errors();
  expected.push_back("key 81");
  EXPECT_EQ(Lines("key "), expected);
  EXPECT_EQ(Lines("bye").size(), 1u);
}

TEST_F(ProbeTest, QuickClicksAreSeenAsPressAndReleaseInOrder) {
  Start();
  ASSERT_TRUE(probe_->Capture());
  ASSERT_TRUE(probe_->Click(1));
  ASSERT_TRUE(probe_->Click(3));
  ASSERT_TRUE(probe_->Press(1));
  ASSERT_TRUE(probe_->Press(3));
  ASSERT_TRUE(probe_->Release(1));
  ASSERT_TRUE(probe_->Release(3));
  // The first number holds the buttons as bits, left 1 and right 2. The first line is the state
  // before any click; the overlapping presses then go 1, 3 with both down, 2 once the left is up,
  // and 0.
  const std::vector<std::string> expected{"mouse 0 0 0", "mouse 1 0 0", "mouse 0 0 0",
                                          "mouse 2 0 0", "mouse 0 0 0", "mouse 1 0 0",
                                          "mouse 3 0 0", "mouse 2 0 0", "mouse 0 0 0"};
  EXPECT_EQ(WaitForLines("mouse ", expected.size()), expected) << probe_->Output();
}

TEST_F(ProbeTest, ReleasedMouseIsIgnoredUntilAClickCapturesItAndThatClickIsSwallowed) {
  Start();
  ASSERT_TRUE(probe_->Focus());
  ASSERT_TRUE(probe_->Key("ctrl+F10"));
  const auto g = probe_->Geometry();
  ASSERT_TRUE(g);
  // Puts the pointer at a known place over the window, so that the clicks below land on it while
  // the mouse is not captured.
  ASSERT_EQ(e2e::RunCommand({"xdotool", "mousemove", std::to_string(g->x + 300),
                             std::to_string(g->y + 300)})
                .status,
            0);
  ASSERT_TRUE(probe_->MoveBy(25, 25));  // the pointer is the desktop's: not for the program
  // That something was not reported can be checked only after a later event has arrived: once the
  // marker key is seen, the motion sent before it would have been seen too.
  Sync();
  EXPECT_EQ(Lines("mouse "), std::vector<std::string>{"mouse 0 0 0"});

  EXPECT_EQ(e2e::PointerGrabbedElsewhere(), false);
  ASSERT_TRUE(probe_->Click(1));  // takes the mouse
  Sync();
  EXPECT_EQ(Lines("mouse "), std::vector<std::string>{"mouse 0 0 0"});
  EXPECT_EQ(e2e::PointerGrabbedElsewhere(), true);

  ASSERT_TRUE(probe_->Click(1));  // now the program's
  const std::vector<std::string> expected{"mouse 0 0 0", "mouse 1 0 0", "mouse 0 0 0"};
  EXPECT_EQ(WaitForLines("mouse ", 3), expected);

  ASSERT_TRUE(probe_->Key("ctrl+F10"));  // given back: a held button is let go for the program
  ASSERT_TRUE(probe_->Press(1));          // ...and this press captures again, unseen
  ASSERT_TRUE(probe_->Release(1));
  // Neither the press that captures nor its release may add a line, so the list must still be the
  // three lines from before.
  Sync();
  EXPECT_EQ(Lines("mouse "), expected);
}

TEST_F(ProbeTest, RelativeMotionMovesTheDriverPositionByTheMotion) {
  Start();
  ASSERT_TRUE(probe_->Capture());
  // The position starts at 0 0, so it goes to 40 30, then 25 20, and then x would be 25 - 100 =
  // -75 and stops at 0. Waiting for each line checks every position on the way, not just the last.
  ASSERT_TRUE(probe_->MoveBy(40, 30));
  ASSERT_TRUE(probe_->WaitForLine("mouse 0 40 30")) << probe_->Output();
  ASSERT_TRUE(probe_->MoveBy(-15, -10));
  ASSERT_TRUE(probe_->WaitForLine("mouse 0 25 20")) << probe_->Output();
  ASSERT_TRUE(probe_->MoveBy(-100, 0));  // the driver holds it at its range
  EXPECT_TRUE(probe_->WaitForLine("mouse 0 0 20")) << probe_->Output();
}

TEST_F(ProbeTest, ScreenShowsThePaletteColoursWhereTheProgramDrewThem) {
  Start();
  auto matches = [&](const Screenshot& s, int x, int y, std::uint8_t index) {
    const auto c = probe_->ScreenPixel(s, x, y);
    // A pixel that could not be read counts as a mismatch, so the wait goes on instead of reading
    // an empty optional.
    return c && *c == PaletteColor(index);
  };
  auto blocksShown = [&](const Screenshot& s) {
    for (const probe::Block& b : probe::kBlocks) {
      // Two opposite corners and the centre are sampled, which catches a block that is shifted or
      // cut short without reading all its pixels.
      if (!matches(s, b.x1, b.y1, b.color) || !matches(s, b.x2, b.y2, b.color) ||
          !matches(s, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, b.color)) {
        return false;
      }
    }
    return true;
  };
  const auto shot = probe_->WaitForScreen(blocksShown);
  ASSERT_TRUE(shot) << "the colour blocks never showed";
  // Right up to their edges and no further.
  const probe::Block corner = probe::kBlocks.back();
  EXPECT_TRUE(matches(*shot, corner.x1 - 1, corner.y1, 0));
  EXPECT_TRUE(matches(*shot, corner.x1, corner.y1 - 1, 0));
  EXPECT_TRUE(matches(*shot, 50, 50, 0));
  // At 1280 x 1024 the window holds the screen at scale 1: its corner pixel is the window's.
  const auto g = probe_->Geometry();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->width, 1024);
  EXPECT_EQ(g->height, 768);
  EXPECT_EQ(shot->At(g->x + 1023, g->y + 767), PaletteColor(corner.color));

  // A change is shown without any further input.
  const probe::Block late = probe::kLateBlock;
  // The block must be absent first, or seeing it after the request would prove nothing.
  EXPECT_TRUE(matches(*shot, late.x1, late.y1, 0));
  ASSERT_TRUE(probe_->Focus());
  ASSERT_TRUE(probe_->Type("D"));
  ASSERT_TRUE(probe_->WaitForLine("drawn"));
  EXPECT_TRUE(probe_->WaitForScreen([&](const Screenshot& s) {
    return matches(s, late.x1, late.y1, late.color) && matches(s, late.x2, late.y2, late.color);
  })) << "the block drawn on request never showed";
}

// A window that lay over the probe's and went away: what the probe shows comes back, and nothing
// of the other window stays (the X server leaves what was there until the window sends its
// pixels again). The other window is ImageMagick's, all red, right over the probe's.
TEST_F(ProbeTest, AWindowThatCoveredItAndWentAwayLeavesItsScreenAsItWas) {
  Start();
  const probe::Block first = probe::kBlocks.front();
  const int emptyX = 50, emptyY = 50;  // black in the probe's screen
  // Two points are needed: the black one shows that nothing of the cover is left, and the coloured
  // one that the probe's own picture is back and not just an empty window.
  const auto shownAlone = [&](const Screenshot& s) {
    return probe_->Shows(s, emptyX, emptyY, 0) && probe_->Shows(s, first.x1, first.y1, first.color);
  };
  ASSERT_TRUE(probe_->WaitForScreen(shownAlone)) << "the probe's screen never showed";
  const auto g = probe_->Geometry();
  ASSERT_TRUE(g);
  const Color red{255, 0, 0};
  std::string at = "+", size = std::to_string(g->width);
  // Builds the X geometry strings: a 1024 x 768 window at 128, 100 gives "+128+100" for the place
  // and "1024x768" for the size.
  at.append(std::to_string(g->x)).append("+").append(std::to_string(g->y));
  size.append("x").append(std::to_string(g->height));
  {
    WindowedProgram cover(WindowedProgram::Options{
        .path = "/usr/bin/display",
        .args = {"-title", "Cover", "-geometry", at, "-size", size, "xc:#FF0000"},
        .workingDirectory = {}, .title = "Cover", .environment = {}});
    ASSERT_TRUE(cover.WaitForWindow()) << cover.Errors();
    // The cover must be seen in red at both points before it goes; otherwise the check after it
    // could pass without the probe ever having been covered.
    ASSERT_TRUE(probe_->WaitForScreen([&](const Screenshot& s) {
      return probe_->ScreenPixel(s, emptyX, emptyY) == red && probe_->ScreenPixel(s, first.x1, first.y1) == red;
    })) << "the cover never showed over the probe";
  }  // it ends here
  if (probe_->WaitForScreen(shownAlone)) return;
  // The wait gave no screenshot back, so a new one is taken to name the colours found at the two
  // points.
  const auto now = Screenshot::Take();
  ASSERT_TRUE(now);
  ADD_FAILURE() << "after the cover went away the probe's screen shows " << probe_->Seen(*now, emptyX, emptyY)
                << " where it is black and " << probe_->Seen(*now, first.x1, first.y1) << " in its first block";
}

TEST_F(ProbeTest, AFrameDrawnJustBeforeWaitingForAKeyIsShownDuringTheWait) {
  Start();
  ASSERT_TRUE(probe_->Focus());
  ASSERT_TRUE(probe_->Type("W"));
  ASSERT_TRUE(probe_->WaitForLine("waiting"));
  const probe::Block late = probe::kLateBlock;
  // No input is sent between the "waiting" line and this check, so the frame has to reach the
  // window without a key to end the wait.
  EXPECT_TRUE(probe_->WaitForScreen([&](const Screenshot& s) {
    const auto c = probe_->ScreenPixel(s, (late.x1 + late.x2) / 2, (late.y1 + late.y2) / 2);
    return c && *c == PaletteColor(late.color);
  })) << "the block drawn before the wait did not show while waiting";
  ASSERT_TRUE(probe_->Type("x"));
  EXPECT_TRUE(probe_->WaitForLine("key 120"));
}

TEST_F(ProbeTest, AShrunkenWindowKeepsTheScreenShapeAndScalesTheMotion) {
  Start();
  ASSERT_TRUE(probe_->Resize(800, 480));  // 0.625 of the screen's height, centred across
  // 480 / 768 = 0.625 makes the screen 1024 * 0.625 = 640 wide, which leaves (800 - 640) / 2 = 80
  // columns of bar on each side. Columns 40 and 759 therefore lie in the bars, and 719 is the last
  // column of the screen.
  auto frameRight = [&](const Screenshot& s) {
    const auto g = probe_->Geometry();
    // The geometry is read again for each screenshot, because the window manager may apply the
    // resize some time after it was asked for.
    if (!g || g->width != 800 || g->height != 480) return false;
    const probe::Block blue = probe::kBlocks[0];
    const auto inBlue = probe_->ScreenPixel(s, blue.x1 + 2, blue.y1 + 2);
    const auto inCorner = probe_->ScreenPixel(s, 1022, 766);
    // The bars at the sides are black, the screen's own corner is white.
    return inBlue && *inBlue == PaletteColor(blue.color) && inCorner &&
           *inCorner == PaletteColor(31) && s.At(g->x + 40, g->y + 240) == Color{} &&
           s.At(g->x + 759, g->y + 240) == Color{} && s.At(g->x + 719, g->y + 478) == PaletteColor(31);
  };
  EXPECT_TRUE(probe_->WaitForScreen(frameRight)) << "the shrunken window was not letterboxed";

  ASSERT_TRUE(probe_->Capture());
  ASSERT_TRUE(probe_->MoveBy(10, 5));  // 10 / 0.625 = 16, 5 / 0.625 = 8
  ASSERT_TRUE(probe_->WaitForLine("mouse 0 16 8")) << probe_->Output();
  ASSERT_TRUE(probe_->MoveBy(1, 1));  // 1.6 each: one unit now, the rest kept
  ASSERT_TRUE(probe_->WaitForLine("mouse 0 17 9")) << probe_->Output();
  ASSERT_TRUE(probe_->MoveBy(1, 1));  // 0.6 + 1.6 = 2.2
  // The rest of 0.6 is what makes this step 2 units: 17 + 2 = 19 and 9 + 2 = 11. If each motion
  // were cut to whole units on its own, the position would be 18 10.
  EXPECT_TRUE(probe_->WaitForLine("mouse 0 19 11")) << probe_->Output();
}

TEST_F(ProbeTest, ClosingTheWindowRunsTheProgramsCloseHandler) {
  Start();
  ASSERT_TRUE(probe_->CloseWindow());
  // Exit code 5 tells this way out from the Q key's 3, and the probe has ended before its "close"
  // lines are counted.
  EXPECT_EQ(probe_->WaitForExit(), 5);
  EXPECT_EQ(Lines("close").size(), 1u) << probe_->Output();
}

TEST_F(ProbeTest, TheCommandLineArrivesInCodePage866) {
  Start({"Привет", "a.zed", "ё€"});
  // Each character becomes one byte whatever its length in UTF-8: ё is F1, while €, which code
  // page 866 lacks, arrives as 3F, the question mark.
  const std::vector<std::string> expected{"args 3", "arg 1 8F E0 A8 A2 A5 E2", "arg 2 61 2E 7A 65 64",
                                          "arg 3 F1 3F"};
  // The prefix has no space after it, so it takes in the "args 3" count line as well as the single
  // arguments.
  EXPECT_EQ(Lines("arg"), expected);
}

TEST_F(ProbeTest, ATonesHoldsTheProgramWhileKeysKeepArriving) {
  Start();
  ASSERT_TRUE(probe_->Focus());
  // Both keys are sent in one call, so the x does not wait for the tone that B starts to finish.
  ASSERT_TRUE(probe_->Type("Bx"));
  ASSERT_TRUE(WaitForLines("key ", 2).size() >= 2) << probe_->Output();
  const auto lines = probe_->OutputLines();
  const auto beep = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("beep ", 0) == 0; });
  ASSERT_NE(beep, lines.end()) << probe_->Output();
  EXPECT_GE(std::stoi(beep->substr(5)), 300);
  // The x typed during the tone is read after it.
  EXPECT_EQ(*(beep - 1), "key 66");
  ASSERT_NE(beep + 1, lines.end());
  EXPECT_EQ(*(beep + 1), "key 120");
}

TEST(ProbeWithoutDisplay, DrawingFailsAsUninitialisedGraphics) {
  // The fixture is not used here: its Start waits for a "ready" line and a window, and this run is
  // expected to end before either.
  WindowedProgram probe({.path = INPUT_PROBE_PATH, .args = {}, .workingDirectory = {},
                         .title = "InputProbe", .environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}});
  EXPECT_EQ(probe.WaitForExit(), 1) << probe.Output() << probe.Errors();
  // The whole output is compared, so any line beyond the argument count and the error, "ready"
  // included, fails the test.
  EXPECT_EQ(probe.OutputLines(),
            (std::vector<std::string>{"args 0", "BGI Error: Graphics not initialized (use InitGraph)"}));
}

}  // namespace
