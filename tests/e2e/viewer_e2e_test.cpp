// The built ZEDshow in a real window: a picture file shown with its frame and panel, ended by a
// key or by closing the window; and the runs that show nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::WindowedProgram;

int Cell(int x, int y) { return (x * 5 + y * 11) % 256; }

class ViewerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string file = "E2E\r\n20\r\n10\r\n";
    for (int y = 1; y <= 10; ++y)
      for (int x = 1; x <= 20; ++x) file += static_cast<char>(Cell(x, y));
    scratch_.Put("pic.zed", file);
  }
  void TearDown() override { program_.reset(); }
  void Start(std::vector<std::string> args) {
    program_ = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = ZEDSHOW_PATH, .args = std::move(args), .workingDirectory = scratch_.dir, .title = "ZEDshow",
        .environment = {}});
  }
  bool Shows(const Screenshot& shot, int x, int y, std::uint8_t index) { return program_->Shows(shot, x, y, index); }
  std::string Seen(const Screenshot& shot, int x, int y) { return program_->Seen(shot, x, y); }
  // Waits for the picture screen of pic.zed.
  std::optional<Screenshot> PictureScreen() {
    return program_->WaitForScreen([&](const Screenshot& s) {
      return Shows(s, 31, 31, static_cast<std::uint8_t>(Cell(1, 1))) && Shows(s, 490, 300, 22) &&
             Shows(s, 3, 3, 24);
    });
  }

  const testing_support::ScratchDirectory scratch_{"zedshow-e2e"};
  std::unique_ptr<WindowedProgram> program_;
};

TEST_F(ViewerWindow, ShowsThePictureInItsWellAndEndsAtAKey) {
  Start({"PIC.ZED"});
  ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
  const auto shot = PictureScreen();
  ASSERT_TRUE(shot) << "the picture never showed; pixel 31, 31 is " << Seen(*Screenshot::Take(), 31, 31);
  const std::string png = "zedshow_e2e.png";
  EXPECT_TRUE(shot->Save(png));
  std::cout << "screenshot: " << std::filesystem::absolute(png) << "\n";

  // Many pixels: the window's place is looked up once (each look-up asks the X server).
  const auto map = program_->Map();
  ASSERT_TRUE(map);
  const auto at = [&](int x, int y) { return map->At(*shot, x, y); };
  int wrongCells = 0;
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 20; ++x) wrongCells += at(30 + x, 30 + y) != PaletteColor(static_cast<std::uint8_t>(Cell(x, y)));
  EXPECT_EQ(wrongCells, 0);
  int panelInk = 0;
  for (int y = 15; y <= 360; ++y)
    for (int x = 500; x <= 800; ++x) panelInk += at(x, y) == PaletteColor(20);
  EXPECT_GT(panelInk, 500) << "the panel's texts are missing";
  EXPECT_TRUE(Shows(*shot, 28, 28, 0));        // the well's black margin
  EXPECT_TRUE(Shows(*shot, 27, 30, 23));       // its innermost ring, shaded side
  EXPECT_TRUE(Shows(*shot, 20 + 35, 30, 25));  // and lit side at W + 35
  EXPECT_TRUE(Shows(*shot, 20 + 34, 30, 23));  // column W + 34: background
  EXPECT_TRUE(Shows(*shot, 20, 20, 21));       // the well's outermost ring
  EXPECT_TRUE(Shows(*shot, 1023, 767, 21));    // the screen bevel, shaded corner
  EXPECT_TRUE(Shows(*shot, 300, 500, 23));     // background

  EXPECT_TRUE(program_->Running());
  ASSERT_TRUE(program_->Key("space"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->Output(), "");
}

// The viewer reads no mouse, so its window leaves the pointer to the desktop even with the focus
// and a click into it (the editor's takes it: the probe tests of the host check that).
TEST_F(ViewerWindow, LeavesThePointerToTheDesktop) {
  Start({"PIC.ZED"});
  ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
  ASSERT_TRUE(PictureScreen());
  ASSERT_TRUE(program_->Focus());
  const auto g = program_->Geometry();
  ASSERT_TRUE(g);
  ASSERT_EQ(e2e::RunCommand({"xdotool", "mousemove", std::to_string(g->x + 200), std::to_string(g->y + 200)}).status, 0);
  ASSERT_TRUE(program_->Click(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(e2e::PointerGrabbedElsewhere(), false);
  ASSERT_TRUE(program_->Running());  // a click is no key
  ASSERT_TRUE(program_->Key("space"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

TEST_F(ViewerWindow, ClosingTheWindowCountsAsTheKey) {
  Start({"PIC.ZED"});
  ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
  ASSERT_TRUE(PictureScreen());
  ASSERT_TRUE(program_->CloseWindow());
  EXPECT_EQ(program_->WaitForExit(), 0);
}

// Nothing on standard output either way; standard error has the one line that names the
// missing file, and nothing else: the tone, on a machine without a sound card, must not bring
// the sound library's complaints there.
TEST_F(ViewerWindow, NoArgumentOrAMissingFileEndsWithCodeZeroAndOnlyItsLine) {
  const struct {
    std::vector<std::string> args;
    std::string errors;
  } cases[] = {{{}, ""}, {{"NOPE.ZED"}, "ZEDshow: NOPE.ZED: no such file\n"}};
  for (const auto& c : cases) {
    Start(c.args);
    EXPECT_EQ(program_->WaitForExit(), 0) << c.args.size();
    EXPECT_EQ(program_->Output(), "") << c.args.size();
    EXPECT_EQ(program_->Errors(), c.errors) << c.args.size();
  }
}

}  // namespace
