// The built ZEDcells in windows smaller than its 1024 x 768 screen, on an X screen of 1280 x 720
// (a laptop's, where the window opens at 960 x 720): at every size each window pixel is the
// average of the screen pixels it covers, the legend's strokes and the grid's lines all leave
// their trace, and the pointer paints the cell under it, the change averaged in place as a whole
// frame would be.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "editor/screen_layout.h"
#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "hosts/window/frame_layout.h"
#include "pc/machine.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/same_screen.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::Screenshot;
using e2e::WindowedProgram;

// The editor's screen after `steps` on the scripted host.
std::unique_ptr<pc::Screen> ScriptedScreen(std::span<const e2e::SessionStep> steps) {
  pc::HeadlessHost host(e2e::ScriptOf(steps));
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  const pc::RunResult r = pc::RunProgram(machine, zed::editor::ZEDcellsMain);
  EXPECT_TRUE(r.inputExhausted) << "the scripted editor ended early: " << r.error;
  return std::make_unique<pc::Screen>(machine.screen());
}

struct Size {
  int w, h;
  bool opening;  // the size the window opens at on this X screen
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << " x " << s.h; }

// The desk's own, 800 x 600, 640 x 480, a phone's, and two windows of other shapes.
const Size kSizes[] = {{960, 720, true}, {800, 600, false},  {640, 480, false},
                       {390, 292, false}, {1100, 600, false}, {1200, 620, false}};

class SmallWindow : public ::testing::TestWithParam<Size> {
 protected:
  const testing_support::ScratchDirectory scratch_{"zedcells-small-window"};
};

TEST_P(SmallWindow, ShowsTheAveragesOfTheScreenAndPaintsTheCellUnderThePointer) {
  const Size size = GetParam();
  const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
  WindowedProgram program({.path = ZEDCELLS_PATH, .args = {}, .workingDirectory = scratch_.dir,
                           .title = "ZEDcells", .environment = {}});
  ASSERT_TRUE(program.WaitForWindow()) << program.Output() << program.Errors();
  if (!size.opening) {
    ASSERT_TRUE(program.Resize(size.w, size.h));
  }
  const auto sized = [&] {
    const auto g = program.Geometry();
    return g && g->width == size.w && g->height == size.h;
  };
  ASSERT_TRUE(e2e::WaitUntil(sized)) << "the window is not " << name;

  const auto start = ScriptedScreen({});
  long differing = -1;
  auto shot = program.WaitForScreen([&](const Screenshot& s) {
    differing = e2e::DifferingPixels(program, s, *start);
    return differing == 0;
  });
  if (!shot) {
    if (auto now = Screenshot::Take()) e2e::SaveScreenshot(*now, "zedcells_" + name + "_start.png");
  }
  ASSERT_TRUE(shot) << differing << " window pixels are not the averages of the start-up screen at " << name;
  for (const pc::PixelRect area : {zed::editor::kLegendBox, pc::PixelRect{0, 0, 767, 767}}) {
    const auto lost = e2e::LostStroke(program, *shot, *start, area);
    EXPECT_FALSE(lost) << "screen pixel " << lost->first << "," << lost->second << " left no trace at " << name;
  }

  // Cell 21, 11: driver units 205, 105 from 1, 1, the motion in window pixels at the window's
  // scale (a unit either way stays in the cell).
  const pc::ViewRect view = pc::FitScreen(size.w, size.h);
  const e2e::SessionStep paint[] = {{e2e::SessionStep::Move, 204, 104}, {e2e::SessionStep::Left}};
  ASSERT_TRUE(program.Capture());
  ASSERT_TRUE(program.MoveBy(204 * view.w / pc::kScreenWidth, 104 * view.w / pc::kScreenWidth));
  ASSERT_TRUE(program.Click(1));
  const auto painted = ScriptedScreen(paint);
  ASSERT_EQ(painted->Pixel(19 * 20 + 9, 19 * 10 + 9), 1) << "the reference did not paint cell 21, 11";
  e2e::ExpectScreenThenExit(program, *painted, "zedcells_" + name + "_painted.png");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindow, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
