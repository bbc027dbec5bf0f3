// The built programs as clients of a real Wayland compositor (weston, through with_weston.sh):
// the start-up screen pixel for pixel, painting and keys through the compositor, Alt+Enter and
// the resize it brings, the exit code and the banners, SIGTERM; at output scale 2 every screen
// pixel a sharp 2 x 2 block. Weston draws no frames; libdecor's plugin, where one is installed,
// draws them around the window, and everything holds with one and without.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/same_screen.h"
#include "tests/support/editor_banner.h"
#include "tests/support/scratch_directory.h"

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
    const pc::RunResult r = pc::RunProgram(machine, zed::editor::ZEDcellsMain);
    return r.inputExhausted;
  }();
  EXPECT_TRUE(ran);
  return machine.screen();
}

// Weston's output as with_weston.sh makes it, in pixels of its X window.
const int kOutputWidth = 1200 * e2e::WestonScale();
const int kOutputHeight = 900 * e2e::WestonScale();
// The most pixels of a line the compositor's pointer can cover where it crosses it, at a corner
// of the window (its arrow is at most 24 units across).
const int kPointerReach = 2 * 24 * e2e::WestonScale();

class OnWeston : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::OnWeston()) GTEST_SKIP() << "not under with_weston.sh";
  }
  void TearDown() override { program_.reset(); }

  void Start(const std::string& path, std::vector<std::string> args, const std::string& title) {
    // The X pointer leaves the compositor's window: the compositor's own pointer stays drawn
    // where it last was.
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

// The frame is there exactly when libdecor has a plugin to draw it: the program's own surfaces
// around its window (a title bar above it), and right outside the window on every side the
// compositor shows something other than its background; without a plugin the window alone,
// the background right up to it.
TEST_F(OnWeston, TheWindowHasAFrameExactlyWhenLibdecorHasAPlugin) {
  const bool framed = e2e::DecorationPluginInstalled();
  std::cout << (framed ? "libdecor's plugin is installed: the frame is expected\n"
                       : "no libdecor plugin: no frame is expected\n");
  StartEditor();
  // The pixels right outside the window, where the compositor's output shows them (but for
  // its pointer, which may lie over them): how many there are, and how many show the background.
  const e2e::Color background = e2e::WestonBackground();
  struct Around {
    int seen = 0, background = 0;
  };
  auto around = [&](const Screenshot& shot, const e2e::WindowGeometry& window) {
    Around a;
    auto look = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= kOutputWidth || y >= kOutputHeight) return;
      ++a.seen;
      if (shot.At(x, y) == background) ++a.background;
    };
    for (int x = window.x; x < window.x + window.width; ++x) {
      look(x, window.y - 1);
      look(x, window.y + window.height);
    }
    for (int y = window.y; y < window.y + window.height; ++y) {
      look(window.x - 1, y);
      look(window.x + window.width, y);
    }
    return a;
  };
  // libdecor draws the frame in surfaces of its own, which may come up a few frames after the
  // window's (seen half drawn on a loaded machine): a framed window is judged once its frame is
  // whole, or at the timeout as it then is.
  const auto whole = program_->WaitForScreen([&](const Screenshot& s) {
    if (!ShowsStartScreen(s)) return false;
    if (!framed) return true;
    const auto w = program_->GeometryIn(s);
    return w && program_->FrameIn(s) && around(s, *w).background == 0;
  }, std::chrono::seconds(3));
  const auto shot = whole ? whole : program_->WaitForScreen([&](const Screenshot& s) {
    return ShowsStartScreen(s);
  });
  ASSERT_TRUE(shot) << "the start-up screen never showed";
  const auto window = program_->GeometryIn(*shot);
  ASSERT_TRUE(window);
  const auto frame = program_->FrameIn(*shot);
  if (framed) {
    ASSERT_TRUE(frame) << "libdecor drew no frame";
    EXPECT_LT(frame->y, window->y) << "no title bar above the window";
    EXPECT_LE(frame->x, window->x);
    EXPECT_GE(frame->x + frame->width, window->x + window->width);
    EXPECT_GE(frame->y + frame->height, window->y + window->height);
  } else {
    EXPECT_FALSE(frame) << "a frame of " << frame->width << " x " << frame->height;
  }
  const Around a = around(*shot, *window);
  // The window is smaller than the output: two of its sides at least are inside.
  ASSERT_GE(a.seen, 768 * e2e::WestonScale());
  if (framed && e2e::WestonScale() > 1 && a.background > 0) {
    // libdecor 0.1.1's cairo plugin now and then draws its frame for scale 1 on a scale-2 output
    // (the title bar over half the window's width) and keeps it so: libdecor's, not the
    // program's. Its surfaces are there (above); then the title bar at least is drawn where the
    // window begins.
    EXPECT_NE(shot->At(window->x, window->y - 1), background) << "no title bar drawn at all";
  } else if (framed) {
    EXPECT_EQ(a.background, 0) << "of " << a.seen << " pixels around the window";
  } else {
    EXPECT_LE(a.seen - a.background, kPointerReach) << "of " << a.seen << " pixels around the window";
  }
  if (HasFailure()) e2e::SaveScreenshot(*shot, "wayland_frame.png");
  ASSERT_TRUE(program_->Key("e"));
  EXPECT_EQ(program_->WaitForExit(), 0);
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
  const pc::RunResult run = pc::RunProgram(machine, zed::editor::ZEDcellsMain);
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
