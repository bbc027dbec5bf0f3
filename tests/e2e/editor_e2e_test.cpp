// The built ZEDcells in a real window: painted cells, the colour keys and the exit, as a user
// makes them with the mouse and the keyboard.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/same_screen.h"
#include "tests/support/editor_banner.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::PaletteColor;
using e2e::TwoBanners;
using e2e::Screenshot;
using e2e::WindowedProgram;

class EditorWindow : public ::testing::Test {
 protected:
  void Start(bool stdoutClosed = false) {
    program_ = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = ZEDCELLS_PATH, .args = {}, .workingDirectory = scratch_.dir, .title = "ZEDcells",
        .environment = {}, .stdoutClosed = stdoutClosed});
    ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
  }
  void TearDown() override { program_.reset(); }

  // Whether the emulated screen pixel shows palette colour `index` in `shot`.
  // The start-up screen whole: the cursor on cell 1, 1, the grid, the palette markers and the
  // far corner of the palette frame.
  bool ShowsStartScreen(const Screenshot& s) {
    return Shows(s, 0, 10, 30) && Shows(s, 19, 100, 22) && Shows(s, 907, 509, 15) &&
           Shows(s, 1023, 767, 9) && Shows(s, 960, 763, 255) && Shows(s, 782, 110, 9);
  }
  bool Shows(const Screenshot& shot, int x, int y, std::uint8_t index) { return program_->Shows(shot, x, y, index); }
  std::string Seen(const Screenshot& shot, int x, int y) { return program_->Seen(shot, x, y); }

  const testing_support::ScratchDirectory scratch_{"zedcells-e2e"};
  std::unique_ptr<WindowedProgram> program_;
};

TEST_F(EditorWindow, PaintsCellsStepsTheColourAndExitsWithTheBannerTwice) {
  Start();
  // The start-up screen: grid, cursor on cell 1, 1, frames, palette strip, markers at colour 1.
  const auto start = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 0, 10, 30) && Shows(s, 19, 100, 22) && Shows(s, 907, 509, 15);
  });
  ASSERT_TRUE(start) << "the start-up screen never showed";
  EXPECT_TRUE(Shows(*start, 782, 110, 9));    // name box frame
  EXPECT_TRUE(Shows(*start, 1023, 767, 9));   // palette frame, bottom right
  EXPECT_TRUE(Shows(*start, 960, 508, 0));    // palette line of colour 0
  EXPECT_TRUE(Shows(*start, 960, 763, 255));  // and of colour 255
  EXPECT_TRUE(Shows(*start, 990, 484, 1));    // colour swatch
  EXPECT_TRUE(Shows(*start, 1020, 0, 32));    // logo frame, recoloured by row
  EXPECT_TRUE(Shows(*start, 1023, 40, 38));
  EXPECT_TRUE(Shows(*start, 900, 85, 46));

  ASSERT_TRUE(program_->Capture());
  // The mouse starts on cell 1, 1 at driver position 1, 1; 19 pixels of the edit area make a
  // cell, 10 driver units make one.
  ASSERT_TRUE(program_->MoveBy(44, 44));  // 45, 45: cell 5, 5
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->MoveBy(20, 0));   // 65, 45: cell 7, 5
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->Key("Down"));     // colour 2
  ASSERT_TRUE(program_->MoveBy(0, 30));   // 65, 75: cell 7, 8
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->MoveBy(-20, -30));  // back on cell 5, 5
  ASSERT_TRUE(program_->Click(3));          // the right button paints it 0 again

  const auto shot = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 120, 140, 2) && Shows(s, 85, 85, 0) && Shows(s, 76, 85, 30);
  });
  ASSERT_TRUE(shot) << "the painting never showed; cell 7, 8 is " << Seen(*Screenshot::Take(), 120, 140);
  e2e::SaveScreenshot(*shot, "zedcells_e2e.png");

  // Cells in the edit area (interiors 18 x 18 pixels inside a grid of colour 22).
  EXPECT_TRUE(Shows(*shot, 115, 77, 1)) << Seen(*shot, 115, 77);    // cell 7, 5, corner
  EXPECT_TRUE(Shows(*shot, 132, 94, 1)) << Seen(*shot, 132, 94);    // and its other corner
  EXPECT_TRUE(Shows(*shot, 133, 85, 22)) << Seen(*shot, 133, 85);   // the grid beside it
  EXPECT_TRUE(Shows(*shot, 115, 134, 2)) << Seen(*shot, 115, 134);  // cell 7, 8
  EXPECT_TRUE(Shows(*shot, 80, 80, 0)) << Seen(*shot, 80, 80);      // cell 5, 5: painted 0
  // The cursor outline on cell 5, 5 and the grid where it was before.
  EXPECT_TRUE(Shows(*shot, 76, 76, 30));
  EXPECT_TRUE(Shows(*shot, 95, 95, 30));
  EXPECT_TRUE(Shows(*shot, 114, 140, 22));
  // The preview at scale 6: cell 7, 5 at 819..824 x 185..190, cell 7, 8 at 819..824 x 203..208.
  EXPECT_TRUE(Shows(*shot, 819, 185, 1)) << Seen(*shot, 819, 185);
  EXPECT_TRUE(Shows(*shot, 824, 190, 1));
  EXPECT_TRUE(Shows(*shot, 821, 205, 2));
  EXPECT_TRUE(Shows(*shot, 810, 188, 0));
  // Colour 2: swatch, markers on row 510; the cursor cell's swatch is black.
  EXPECT_TRUE(Shows(*shot, 990, 484, 2));
  EXPECT_TRUE(Shows(*shot, 907, 510, 15));
  EXPECT_TRUE(Shows(*shot, 1019, 510, 15));
  EXPECT_TRUE(Shows(*shot, 907, 509, 0));
  EXPECT_TRUE(Shows(*shot, 990, 450, 0));

  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

TEST_F(EditorWindow, FillsABarCutsItPastesItTurnedAndSavesThePicture) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return Shows(s, 0, 10, 30); }));
  ASSERT_TRUE(program_->Capture());
  // Driver units as in the painting test: the mouse starts at 1, 1; 10 units make a cell.
  ASSERT_TRUE(program_->MoveBy(20, 20));   // 21, 21: cell 3, 3
  ASSERT_TRUE(program_->Key("F4"));
  ASSERT_TRUE(program_->MoveBy(20, 10));   // 41, 31: cell 5, 4
  const auto spanning = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 38, 40, 92) && Shows(s, 95, 76, 92) && Shows(s, 60, 57, 22);
  });
  ASSERT_TRUE(spanning) << "no Fill Bar frame around 3, 3 .. 5, 4; its corner shows "
                        << Seen(*Screenshot::Take(), 95, 76);
  ASSERT_TRUE(program_->Key("F4"));        // cells 3..5 x 3..4 in colour 1
  ASSERT_TRUE(program_->Key("Down"));      // colour 2
  ASSERT_TRUE(program_->MoveBy(0, -10));   // cell 5, 3
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->MoveBy(-20, 0));   // cell 3, 3
  ASSERT_TRUE(program_->Key("F9"));
  ASSERT_TRUE(program_->MoveBy(20, 10));   // cell 5, 4
  ASSERT_TRUE(program_->Key("F9"));        // the block 3 x 2 into the clipboard
  ASSERT_TRUE(program_->MoveBy(50, 60));   // 91, 91: cell 10, 10
  ASSERT_TRUE(program_->Key("F6"));        // turned a quarter-turn clockwise

  // The block's top row (1 1 2) is now the right-hand column, read downwards.
  const auto pasted = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 200, 218, 2) && Shows(s, 181, 181, 1) && Shows(s, 200, 181, 1);
  });
  ASSERT_TRUE(pasted) << "the turned paste never showed; cell 11, 12 is " << Seen(*Screenshot::Take(), 200, 218);
  EXPECT_TRUE(pasted->Save("zedcells_e2e_paste.png"));
  EXPECT_TRUE(Shows(*pasted, 181, 219, 1));   // cell 10, 12
  EXPECT_TRUE(Shows(*pasted, 219, 181, 0));   // cell 12, 10: the block is two wide now
  EXPECT_TRUE(Shows(*pasted, 181, 238, 0));   // cell 10, 13: and three high
  EXPECT_TRUE(Shows(*pasted, 171, 190, 30));  // the cursor outline on 10, 10
  EXPECT_TRUE(Shows(*pasted, 95, 95, 22));    // no frame left around the cut
  const std::string header = "ZEDcells 256 colors picture, ver 2.1\r\n";
  EXPECT_EQ(scratch_.Get("ZEDCELLS.TMP"),
            header + "3\r\n2\r\n" + std::string("\x01\x01\x02\x01\x01\x01"));

  // Saved as PIC.ZED: the picture file holds both blocks.
  ASSERT_TRUE(program_->Key("s"));
  ASSERT_TRUE(program_->Type("PIC"));
  ASSERT_TRUE(program_->Key("Return"));
  std::string cells(40 * 40, '\0');
  const auto cell = [&](int x, int y) -> char& { return cells[static_cast<std::size_t>(40 * (y - 1) + x - 1)]; };
  for (int x = 3; x <= 5; ++x)
    for (int y = 3; y <= 4; ++y) cell(x, y) = 1;
  cell(5, 3) = 2;
  for (int x = 10; x <= 11; ++x)
    for (int y = 10; y <= 12; ++y) cell(x, y) = 1;
  cell(11, 12) = 2;
  const std::string want = testing_support::PictureFile(40, 40, cells);
  EXPECT_TRUE(e2e::WaitUntil([&] { return scratch_.Get("PIC.ZED") == want; }))
      << "PIC.ZED holds " << scratch_.Get("PIC.ZED").size() << " bytes";

  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

TEST_F(EditorWindow, ClosingTheWindowEndsTheProgramLikeTheExitKey) {
  Start();
  ASSERT_TRUE(program_->WaitForLineCount(8));  // the first banner
  ASSERT_TRUE(program_->CloseWindow());
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

// Without a window manager a fullscreen request changes nothing, yet SDL believes the window as
// large as the display: the screen must still be laid out in the window as it really is.
TEST_F(EditorWindow, FullscreenToggledTwiceShowsTheWholeScreenInTheWindow) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Focus());
  ASSERT_TRUE(program_->Key("alt+Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto shot = program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); });
  ASSERT_TRUE(shot) << "fullscreen cut the screen off";
  ASSERT_TRUE(program_->Key("alt+Return"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  shot = program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); });
  ASSERT_TRUE(shot) << "back from fullscreen the screen is cut off";
  e2e::SaveScreenshot(*shot, "zedcells_fullscreen_twice.png");
  // Nothing of the screen outside the window: the desktop around it stays black.
  const auto g = program_->Geometry();
  ASSERT_TRUE(g);
  EXPECT_EQ(shot->At(g->x + g->width, g->y + 100), e2e::Color{});
  // And the program still takes its keys.
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

// Without a window manager each fullscreen change holds the program for a while: a hundred
// Alt+Enter in a row must not hold the keys behind them for as long.
TEST_F(EditorWindow, AHundredAltEntersInARowDoNotHoldTheNextKeyBack) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Focus());
  std::string toggles;
  for (int i = 0; i < 100; ++i) toggles += "alt+Return ";
  ASSERT_TRUE(program_->Key(toggles));
  ASSERT_TRUE(program_->Key("e"));
  // Sending the keys took seconds already; one change per key would take ten more.
  EXPECT_EQ(program_->WaitForExit(e2e::Duration(4000)), 0) << "the exit key was held back";
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

// The window's pixels live in the program: however large the window system makes the window,
// the program keeps no more than the largest display's worth, and still shows its screen.
TEST_F(EditorWindow, AHugeResizeIsTakenBackAndCostsNoMemory) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_EQ(e2e::RunCommand({"xdotool", "windowsize", std::to_string(program_->window()), "20000",
                             "20000"})
                .status,
            0);
  auto shown = [&](const Screenshot& s) {
    const auto g = program_->Geometry();
    return g && g->width <= 1280 && g->height <= 1024 && ShowsStartScreen(s);
  };
  const auto shot = program_->WaitForScreen(shown);
  ASSERT_TRUE(shot) << "the window stayed oversized or lost its screen";
  e2e::SaveScreenshot(*shot, "zedcells_huge_resize.png");
  const auto peak = e2e::PeakMemoryKb(program_->pid());
  ASSERT_TRUE(peak);
  EXPECT_LT(*peak, 100 * 1024) << "peak memory in KB";
  ASSERT_TRUE(program_->Focus());
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

TEST_F(EditorWindow, AResizeWhilePaintingKeepsThePaintAndShowsTheNewLayout) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Capture());
  ASSERT_TRUE(program_->MoveBy(44, 44));  // cell 5, 5
  ASSERT_TRUE(program_->Press(1));
  ASSERT_TRUE(program_->Resize(1100, 900));  // still scale 1, now with a margin all round
  ASSERT_TRUE(program_->MoveBy(20, 0));      // cell 7, 5, the button still down
  ASSERT_TRUE(program_->Release(1));
  auto painted = [&](const Screenshot& s) {
    const auto g = program_->Geometry();
    return g && g->width == 1100 && g->height == 900 && Shows(s, 80, 80, 1) &&
           Shows(s, 120, 80, 1) && Shows(s, 1023, 767, 9) && Shows(s, 76, 76, 22) &&
           Shows(s, 114, 76, 30);
  };
  const auto shot = program_->WaitForScreen(painted);
  ASSERT_TRUE(shot) << "the paint or the layout did not follow the resize";
  e2e::SaveScreenshot(*shot, "zedcells_resized.png");
  const auto g = program_->Geometry();
  ASSERT_TRUE(g);
  // Centred in black: 38 pixels each side, 66 above and below.
  EXPECT_EQ(shot->At(g->x + 37, g->y + 400), e2e::Color{});
  EXPECT_EQ(shot->At(g->x + 1062, g->y + 400), e2e::Color{});
  EXPECT_EQ(shot->At(g->x + 500, g->y + 65), e2e::Color{});
  EXPECT_EQ(shot->At(g->x + 500, g->y + 834), e2e::Color{});
  EXPECT_TRUE(Shows(*shot, 100, 80, 0));  // cell 6, 5: skipped by the one quick motion
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

TEST_F(EditorWindow, AClosedConsoleLosesTheBannerButNotTheProgram) {
  Start(/*stdoutClosed=*/true);
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }))
      << program_->Errors();
  ASSERT_TRUE(program_->Focus());
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0) << program_->Errors();
}

// The window must show the very screen the program drew, pixel for pixel, after a session of
// painting, a selection, a cut and a turned paste: the same input on the scripted host gives the
// reference, so a frame the window failed to show (or showed in part) is seen at once.
TEST_F(EditorWindow, ShowsExactlyTheScreenTheProgramDrew) {
  const std::string file = testing_support::PictureFile(40, 40, testing_support::PatternCells(40, 40));
  scratch_.Put("PIC.ZED", file);
  scratch_.Put("scripted/PIC.ZED", file);

  // One session, as relative mouse moves (driver units = window pixels at scale 1), clicks and keys.
  using Step = e2e::SessionStep;
  const Step session[] = {
      {Step::Move, 100, 50},      {Step::Left},
      {Step::Scan, pc::scan::F3, 0, "F3"},  {Step::Move, 50, 30},  {Step::Scan, pc::scan::F3, 0, "F3"},
      {Step::Scan, pc::scan::Down, 0, "Down"},  {Step::Move, 49, 219}, {Step::Right},
      {Step::Scan, pc::scan::F9, 0, "F9"},  {Step::Move, 60, 30},  {Step::Scan, pc::scan::F9, 0, "F9"},
      {Step::Move, -160, -230},   {Step::Scan, pc::scan::F6, 0, "F6"},
      {Step::Char, '-', 0, "minus"},
  };

  pc::InputScript script = e2e::ScriptOf(session);
  pc::HeadlessHost host(script);
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  machine.args() = {"PIC.ZED"};
  machine.workingDirectory() = scratch_.dir / "scripted";
  const pc::RunResult scripted = pc::RunProgram(machine, zed::editor::ZEDcellsMain);
  ASSERT_TRUE(scripted.inputExhausted) << "the scripted session ended early: " << scripted.error;

  program_ = std::make_unique<WindowedProgram>(WindowedProgram::Options{
      .path = ZEDCELLS_PATH, .args = {"PIC.ZED"}, .workingDirectory = scratch_.dir, .title = "ZEDcells",
      .environment = {}});
  ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return Shows(s, 0, 10, 30); }));
  ASSERT_TRUE(program_->Capture());
  ASSERT_TRUE(e2e::Replay(*program_, session));
  e2e::ExpectScreenThenExit(*program_, machine.screen(), "zedcells_e2e_differs.png");
}

}  // namespace

TEST_F(EditorWindow, CtrlZAndCtrlYTakeBackNewAndAStrokeAndBringThemAgain) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Capture());
  // One stroke from cell 5, 5 over to 7, 5 and down to 7, 7 (cell n's interior is 19n-18..19n-1).
  // Each leg is seen painted before the next: moves the program has not yet polled add up, as a
  // mouse driver's do, and would cut the corner.
  ASSERT_TRUE(program_->MoveBy(44, 44));
  ASSERT_TRUE(program_->Press(1));
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return Shows(s, 85, 85, 1); }))
      << "the press did not paint cell 5, 5";
  ASSERT_TRUE(program_->MoveBy(20, 0));
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return Shows(s, 123, 85, 1); }))
      << "the stroke did not reach cell 7, 5";
  ASSERT_TRUE(program_->MoveBy(0, 20));
  ASSERT_TRUE(program_->Release(1));
  const auto painted = [&](const Screenshot& s) {
    return Shows(s, 85, 85, 1) && Shows(s, 123, 85, 1) && Shows(s, 123, 123, 1);
  };
  const auto blank = [&](const Screenshot& s) {
    return Shows(s, 85, 85, 0) && Shows(s, 123, 85, 0) && Shows(s, 123, 123, 0);
  };
  ASSERT_TRUE(program_->WaitForScreen(painted)) << "the stroke never showed";
  ASSERT_TRUE(program_->Key("n"));
  ASSERT_TRUE(program_->WaitForScreen(blank)) << "New did not clear the picture";
  ASSERT_TRUE(program_->Key("ctrl+z"));
  ASSERT_TRUE(program_->WaitForScreen(painted)) << "Ctrl+Z did not bring the picture before New back";
  ASSERT_TRUE(program_->Key("ctrl+z"));
  const auto undone = program_->WaitForScreen(blank);
  ASSERT_TRUE(undone) << "the second Ctrl+Z did not take the stroke back; cell 5, 5 is "
                      << Seen(*Screenshot::Take(), 85, 85);
  EXPECT_TRUE(Shows(*undone, 819, 185, 0));  // the preview too
  ASSERT_TRUE(program_->Key("ctrl+y"));
  const auto redone = program_->WaitForScreen(painted);
  ASSERT_TRUE(redone) << "Ctrl+Y did not bring the stroke again";
  EXPECT_TRUE(Shows(*redone, 811, 185, 1));  // cell 5, 5 in the preview at scale 6

  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

// A program busy when the user clicks into its window (held here with SIGSTOP) reads that click
// and the drag right behind it together: taking the mouse must not drop the motions already
// waiting, or the stroke starts at the wrong cell.
TEST_F(EditorWindow, ADragRightAfterTheCapturingClickOfABusyProgramStartsWhereTheUserMoved) {
  Start();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Capture());
  ASSERT_TRUE(program_->Key("ctrl+F10"));  // the desktop's again, then one click takes it back
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(program_->pid(), SIGSTOP), 0);
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->MoveBy(44, 44));
  ASSERT_TRUE(program_->Click(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(program_->pid(), SIGCONT), 0);
  const auto shot = program_->WaitForScreen([&](const Screenshot& s) { return Shows(s, 85, 85, 1); });
  ASSERT_TRUE(shot) << "cell 5, 5 is " << Seen(*Screenshot::Take(), 85, 85) << ", cell 1, 1 is "
                    << Seen(*Screenshot::Take(), 9, 9);
  EXPECT_TRUE(Shows(*shot, 9, 9, 0)) << "the click also painted where the mouse was before";
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}
