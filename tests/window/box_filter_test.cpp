#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "editor/screen_layout.h"
#include "editor/startup.h"
#include "hosts/window/box_filter.h"
#include "hosts/window/frame_layout.h"
#include "palette/palette.h"
#include "tests/support/box_filter_reference.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using testing_support::ReferenceShrink;

constexpr std::uint32_t kUntouched = 0x12345678;

const PixelPalette& Palette() { return DefaultPaletteArgb(); }

// The editor as it starts: the grid of an untitled 40 x 40 picture, the logo, the legend.
const Screen& EditorStartScreen() {
  static const std::unique_ptr<Screen> screen = [] {
    testing_support::Rig rig;
    rig.machine.programName() = "ZEDcells";
    const RunResult r = rig.Run(zed::editor::ZEDcellsMain);
    EXPECT_TRUE(r.inputExhausted) << "the editor ended: " << r.exitCode << " " << r.error;
    return std::make_unique<Screen>(rig.machine.screen());
  }();
  return *screen;
}

struct Frame {
  int w, h;
  std::vector<std::uint32_t> pixels;
  Frame(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(width) * height, kUntouched) {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * w + x]; }
};

Frame WholeFrame(const Screen& screen, int w, int h) {
  Frame f(w, h);
  ShrinkToOutput(screen, kWholeScreen, FitScreen(w, h), Palette(), f.pixels.data(), w);
  return f;
}

ReferenceShrink Reference(const Screen& screen, const ViewRect& view) {
  return ReferenceShrink(kScreenWidth, kScreenHeight, view.w, view.h,
                         [&](int x, int y) { return Palette()[screen.Pixel(x, y)]; });
}

// Windows smaller than the screen: a laptop's 1280 x 720 desk, 800 x 600, 640 x 480, a phone
// held upright, windows of other shapes (the screen keeps its own, with bars), one pixel short of
// the screen, and a window far too small to read anything in.
const std::pair<int, int> kSmallWindows[] = {{960, 720}, {800, 600}, {640, 480}, {390, 292},
                                             {1100, 600}, {1366, 705}, {1023, 767}, {7, 5}};

int Brightest(std::uint32_t argb) {
  return std::max({(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF});
}

TEST(ShrinkToOutput, EachOutputPixelIsTheAverageOfTheScreenPixelsItCovers) {
  const Screen& screen = EditorStartScreen();
  for (auto [w, h] : kSmallWindows) {
    const ViewRect view = FitScreen(w, h);
    const Frame got = WholeFrame(screen, w, h);
    const ReferenceShrink want = Reference(screen, view);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inView = x >= view.x && x < view.x + view.w && y >= view.y && y < view.y + view.h;
        if (!inView) {
          ASSERT_EQ(got.At(x, y), kUntouched) << "outside the view: " << x << "," << y << " at " << w << " x " << h;
          continue;
        }
        // Within one level of each channel; an opaque alpha stays opaque.
        ASSERT_LE(want.Distance(x - view.x, y - view.y, got.At(x, y)), 1.0)
            << std::hex << got.At(x, y) << std::dec << " at " << x << "," << y << " of " << w << " x " << h;
      }
    }
  }
}

// Every pixel of the legend's letters and of the edit area's grid leaves a visible trace: the
// output pixel over its centre is brighter than the black around it (with pixels dropped, whole
// strokes and grid lines were gone). Both the reference and the output are held to it.
TEST(ShrinkToOutput, TheLegendsStrokesAndEveryGridLineStayVisible) {
  const Screen& screen = EditorStartScreen();
  const PixelRect legend = zed::editor::kLegendBox;
  const PixelRect editArea{0, 0, 767, 767};
  for (auto [w, h] : kSmallWindows) {
    const ViewRect view = FitScreen(w, h);
    if (view.w < 390) continue;  // too small for anything to be read
    const Frame got = WholeFrame(screen, w, h);
    const ReferenceShrink want = Reference(screen, view);
    int strokes = 0, grid = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t c = screen.Pixel(x, y);
        const bool inLegend = x > legend.x1 && x < legend.x2 && y > legend.y1 && y < legend.y2 && c != 0;
        const bool isGrid = editArea.Contains(x, y) && c == zed::editor::GridColor;
        if (!inLegend && !isGrid) continue;
        (inLegend ? strokes : grid)++;
        const int ox = static_cast<int>((x + 0.5) * view.w / kScreenWidth);
        const int oy = static_cast<int>((y + 0.5) * view.h / kScreenHeight);
        const auto& r = want.At(ox, oy);
        ASSERT_GE(std::max({r[0], r[1], r[2]}), 2.0) << "the reference lost " << x << "," << y;
        ASSERT_GE(Brightest(got.At(view.x + ox, view.y + oy)), 2)
            << (inLegend ? "a legend stroke" : "a grid line") << " lost at screen pixel " << x << ","
            << y << " in " << w << " x " << h;
      }
    }
    EXPECT_GT(strokes, 1000);  // the legend really is there
    EXPECT_GT(grid, 40 * 768);
  }
}

// A change is painted as the output pixels over it, each averaged again from everything it
// covers; no other output pixel is written.
TEST(ShrinkToOutput, PaintsTheOutputPixelsOverTheAreaAndNoOthers) {
  std::mt19937 random(3);
  auto screen = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) screen->Row(y)[x] = static_cast<std::uint8_t>(random());
  for (auto [w, h] : kSmallWindows) {
    const ViewRect view = FitScreen(w, h);
    const Frame whole = WholeFrame(*screen, w, h);
    const PixelRect areas[] = {{0, 0, 0, 0}, {1023, 767, 1023, 767}, {77, 77, 95, 95}, {500, 3, 517, 700}};
    for (const PixelRect& area : areas) {
      Frame part(w, h);
      ShrinkToOutput(*screen, area, view, Palette(), part.pixels.data(), w);
      const ViewRect o = ShrunkOutputArea(view, area);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const bool over = x >= o.x && x < o.x + o.w && y >= o.y && y < o.y + o.h;
          ASSERT_EQ(part.At(x, y), over ? whole.At(x, y) : kUntouched)
              << x << "," << y << " painting " << area.x1 << "," << area.y1 << " at " << w << " x " << h;
        }
      }
    }
  }
}

// The output area is every output pixel that covers some of the area, and only those.
TEST(ShrunkOutputArea, TakesEveryOutputPixelThatCoversPartOfTheArea) {
  const ViewRect view = FitScreen(390, 292);  // 389 x 292: 2.63 screen pixels an output pixel
  const auto covers = [&](int o, int size, int screenSize, int first, int last) {
    return static_cast<double>(o) * screenSize / size < last + 1 &&
           static_cast<double>(o + 1) * screenSize / size > first;
  };
  for (int first = 0; first < 40; ++first) {
    for (int last = first; last < first + 12; ++last) {
      const ViewRect o = ShrunkOutputArea(view, {first, first, last, last});
      for (int k = 0; k < view.w; ++k) {
        const bool in = k >= o.x - view.x && k < o.x - view.x + o.w;
        ASSERT_EQ(in, covers(k, view.w, kScreenWidth, first, last)) << "column " << k << " for " << first << ".." << last;
      }
      for (int k = 0; k < view.h; ++k) {
        const bool in = k >= o.y - view.y && k < o.y - view.y + o.h;
        ASSERT_EQ(in, covers(k, view.h, kScreenHeight, first, last)) << "row " << k << " for " << first << ".." << last;
      }
    }
  }
  EXPECT_EQ(ShrunkOutputArea(view, kWholeScreen), view);
  EXPECT_EQ(ShrunkOutputArea(view, kNoPixels), ViewRect{});
}

}  // namespace
