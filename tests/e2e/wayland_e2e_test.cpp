// The built programs as clients of a real Wayland compositor (weston, through with_weston.sh):
// the start-up screen pixel for pixel, painting and keys through the compositor, Alt+Enter and
// the resize it brings, the exit code and the banners, SIGTERM; at output scale 2 every screen
// pixel a sharp 2 x 2 block.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "editor_banner.h"
#include "headless_host.h"
#include "keyboard.h"
#include "machine.h"
#include "same_screen.h"
#include "scratch_directory.h"
#include "screen.h"
#include "startup.h"

namespace {

using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::TwoBanners;
using e2e::WindowedProgram;

// The editor's start-up screen as the program draws it, from the scripted host.
const pc::Screen& StartScreen() {
  static pc::InputScript script;
  static pc::HeadlessHost host(script);
  static pc::Machine machine(host);
  static const bool ran = [] {
    machine.programName() = "ZEDcells";
    const pc::RunResult r = pc::RunProgram(machine, zed::ZEDcellsMain);
    return r.inputExhausted;
  }();
  EXPECT_TRUE(ran);
  return machine.screen();
}

class OnWeston : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::OnWeston()) GTEST_SKIP() << "not under with_weston.sh";
  }
  void TearDown() override { program_.reset(); }

  void Start(const std::string& path, std::vector<std::string> args, const std::string& title) {
    // The compositor's pointer goes to its far corner, away from where the window opens.
    ASSERT_EQ(e2e::RunCommand({"xdotool", "mousemove", "10000", "10000"}).status, 0);
    program_ = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = path, .args = std::move(args), .workingDirectory = scratch_.dir.string(),
        .title = title, .environment = {}});
    ASSERT_TRUE(program_->WaitForWindow()) << program_->Output() << program_->Errors();
    ASSERT_TRUE(program_->Focus());
  }
  void StartEditor() { Start(ZEDCELLS_PATH, {}, "ZEDcells"); }

  bool Shows(const Screenshot& shot, int x, int y, std::uint8_t index) {
    return program_->Shows(shot, x, y, index);
  }
  bool ShowsStartScreen(const Screenshot& s) {
    return Shows(s, 0, 10, 30) && Shows(s, 19, 100, 22) && Shows(s, 907, 509, 15) &&
           Shows(s, 1023, 767, 9) && Shows(s, 960, 763, 255) && Shows(s, 782, 110, 9);
  }

  const testing_support::ScratchDirectory scratch_{"zed-wayland"};
  std::unique_ptr<WindowedProgram> program_;
};

// At whole output scales the window's pixels, not its units, carry the screen: at scale 2 a
// 1024 x 768 window of units is 2048 x 1536 pixels, every screen pixel a 2 x 2 block.
TEST_F(OnWeston, TheStartUpScreenIsShownPixelForPixelAtTheOutputsScale) {
  const pc::Screen& reference = StartScreen();
  StartEditor();
  const int scale = e2e::WestonScale();
  long differing = -1;
  const auto same = program_->WaitForScreen([&](const Screenshot& s) {
    const auto g = program_->GeometryIn(s);
    if (!g || g->width != 1024 * scale || g->height != 768 * scale) return false;
    differing = e2e::DifferingPixels(*program_, s, reference);
    return differing == 0;
  });
  if (!same) {
    if (auto now = Screenshot::Take()) e2e::SaveScreenshot(*now, "wayland_start_differs.png");
  }
  ASSERT_TRUE(same) << differing << " window pixels differ from the start-up screen at scale "
                    << scale;
  EXPECT_TRUE(program_->Errors().empty()) << program_->Errors();
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

TEST_F(OnWeston, PaintingAndKeysPassThroughTheCompositor) {
  if (e2e::WestonScale() != 1) GTEST_SKIP() << "painting is tried at scale 1";
  StartEditor();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Capture());
  ASSERT_TRUE(program_->MoveBy(-300, -300));  // the driver holds it on cell 1, 1
  ASSERT_TRUE(program_->MoveBy(44, 44));      // cell 5, 5
  ASSERT_TRUE(program_->Click(1));
  ASSERT_TRUE(program_->Key("Down"));         // colour 2
  ASSERT_TRUE(program_->MoveBy(20, 30));      // cell 7, 8
  ASSERT_TRUE(program_->Click(1));
  const auto shot = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 80, 80, 1) && Shows(s, 120, 140, 2) && Shows(s, 990, 484, 2) &&
           Shows(s, 114, 133, 30);
  });
  ASSERT_TRUE(shot) << "the painting never showed";
  e2e::SaveScreenshot(*shot, "wayland_painted.png");
  EXPECT_TRUE(Shows(*shot, 80, 100, 0));  // cell 5, 6 untouched
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

// Each frame goes in whichever of the shared buffers the compositor gave back, brought up to
// date with what changed since it was last shown: after a session of strokes, a bar and a cut
// and turned paste, the window must show the very screen the program drew.
TEST_F(OnWeston, AfterASessionTheWindowShowsExactlyTheScreenTheProgramDrew) {
  if (e2e::WestonScale() != 1) GTEST_SKIP() << "the session is tried at scale 1";
  using Step = e2e::SessionStep;
  const Step session[] = {
      {Step::Move, -300, -300}, {Step::Move, 44, 44},  {Step::Left},
      {Step::Scan, pc::scan::Down, 0, "Down"},         {Step::Move, 20, 30},
      {Step::Left},             {Step::Scan, pc::scan::F4, 0, "F4"},
      {Step::Move, 60, 40},     {Step::Scan, pc::scan::F4, 0, "F4"},
      {Step::Scan, pc::scan::F9, 0, "F9"},             {Step::Move, -40, -30},
      {Step::Scan, pc::scan::F9, 0, "F9"},             {Step::Move, 100, 120},
      {Step::Scan, pc::scan::F6, 0, "F6"},             {Step::Move, -30, 10},
      {Step::Right},
  };
  pc::InputScript script = e2e::ScriptOf(session);
  const testing_support::ScratchDirectory scripted("zed-wayland-scripted");
  pc::HeadlessHost host(script);
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  machine.workingDirectory() = scripted.dir;
  const pc::RunResult run = pc::RunProgram(machine, zed::ZEDcellsMain);
  ASSERT_TRUE(run.inputExhausted) << "the scripted session ended early: " << run.error;

  StartEditor();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_TRUE(program_->Capture());
  ASSERT_TRUE(e2e::Replay(*program_, session));
  e2e::ExpectScreenThenExit(*program_, machine.screen(), "wayland_session_differs.png");
}

// Fullscreen is the compositor's resize: the window becomes the output, the screen is laid out
// in it anew, and back again.
TEST_F(OnWeston, AltEnterResizesTheWindowToTheOutputAndBack) {
  if (e2e::WestonScale() != 1) GTEST_SKIP() << "tried at scale 1";
  StartEditor();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  auto sized = [&](int w, int h) {
    return program_->WaitForScreen([&](const Screenshot& s) {
      const auto g = program_->GeometryIn(s);
      return g && g->width == w && g->height == h && ShowsStartScreen(s);
    });
  };
  ASSERT_TRUE(program_->Key("alt+Return"));
  const auto full = sized(1200, 900);
  ASSERT_TRUE(full) << "fullscreen did not fill the output";
  e2e::SaveScreenshot(*full, "wayland_fullscreen.png");
  // Scale 1, centred: 88 black columns at each side, 66 rows above and below.
  EXPECT_EQ(full->At(87, 400), e2e::Color{});
  EXPECT_EQ(full->At(1112, 400), e2e::Color{});
  EXPECT_EQ(full->At(600, 65), e2e::Color{});
  EXPECT_TRUE(Shows(*full, 0, 10, 30));
  EXPECT_EQ(full->At(88, 66 + 10), PaletteColor(30));
  ASSERT_TRUE(program_->Key("alt+Return"));
  EXPECT_TRUE(sized(1024, 768)) << "the window did not come back from fullscreen";
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
}

TEST_F(OnWeston, SigtermEndsTheEditorThroughItsExit) {
  if (e2e::WestonScale() != 1) GTEST_SKIP() << "tried at scale 1";
  StartEditor();
  ASSERT_TRUE(program_->WaitForScreen([&](const Screenshot& s) { return ShowsStartScreen(s); }));
  ASSERT_EQ(kill(program_->pid(), SIGTERM), 0);
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_EQ(program_->OutputLines(), TwoBanners()) << program_->Output() << program_->Errors();
}

TEST_F(OnWeston, TheViewerShowsItsPictureAndEndsAtAKey) {
  std::string file = "WL\r\n20\r\n10\r\n";
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 20; ++x) file += static_cast<char>((x * 5 + y * 11) % 256);
  scratch_.Put("PIC.ZED", file);
  Start(ZEDSHOW_PATH, {"PIC.ZED"}, "ZEDshow");
  const auto shot = program_->WaitForScreen([&](const Screenshot& s) {
    return Shows(s, 31, 31, 16) && Shows(s, 50, 40, (20 * 5 + 10 * 11) % 256) &&
           Shows(s, 490, 300, 22) && Shows(s, 3, 3, 24);
  });
  ASSERT_TRUE(shot) << "the picture never showed";
  e2e::SaveScreenshot(*shot, "wayland_viewer.png");
  ASSERT_TRUE(program_->Key("space"));
  EXPECT_EQ(program_->WaitForExit(), 0);
  EXPECT_TRUE(program_->Errors().empty()) << program_->Errors();
}

}  // namespace
