#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/linked_images.h"
#include "pc/private/raster.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using testing_support::Rig;

// Every pixel of colour c, as (x, y) pairs in row order.
std::vector<std::pair<int, int>> PixelsOf(const Screen& s, std::uint8_t c) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (s.Pixel(x, y) == c) out.emplace_back(x, y);
  return out;
}

TEST(Palette, IsTheVgaDefaultTable) {
  const auto& p = DefaultPalette();
  auto rgb = [&](int i) { return std::vector<int>{p[i].r, p[i].g, p[i].b}; };
  EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(1), (std::vector<int>{0, 0, 0xAA}));
  EXPECT_EQ(rgb(6), (std::vector<int>{0xAA, 0x55, 0}));
  EXPECT_EQ(rgb(9), (std::vector<int>{0x55, 0x55, 0xFF}));
  EXPECT_EQ(rgb(15), (std::vector<int>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(rgb(16), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(31), (std::vector<int>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(rgb(22), (std::vector<int>{0x51, 0x51, 0x51}));   // grey 20 of 63
  EXPECT_EQ(rgb(32), (std::vector<int>{0, 0, 0xFF}));          // first hue: blue
  EXPECT_EQ(rgb(40), (std::vector<int>{0xFF, 0, 0}));          // red
  EXPECT_EQ(rgb(44), (std::vector<int>{0xFF, 0xFF, 0}));       // yellow
  EXPECT_EQ(rgb(48), (std::vector<int>{0, 0xFF, 0}));          // green
  EXPECT_EQ(rgb(56), (std::vector<int>{0x7D, 0x7D, 0xFF}));    // medium saturation starts
  EXPECT_EQ(rgb(104), (std::vector<int>{0, 0, 0x71}));         // medium intensity starts
  EXPECT_EQ(rgb(176), (std::vector<int>{0, 0, 0x41}));         // low intensity starts
  EXPECT_EQ(rgb(247), (std::vector<int>{0x2C, 0x30, 0x41}));   // last hue entry
  for (int i = 248; i < 256; ++i) EXPECT_EQ(rgb(i), (std::vector<int>{0, 0, 0})) << i;
  EXPECT_EQ(DefaultPaletteArgb()[9], 0xFF5555FFu);
}

TEST(InitGraph, EntersTheModeWithTheDocumentedState) {
  Rig rig;
  rig.machine.programName() = "TESTPROG";
  rig.machine.screen().Fill(77);  // whatever was on screen before
  rig.Run([] {
    StartSvgaGraphics();
    EXPECT_EQ(GraphResult(), grOk);
    GraphState& g = Current().graph();
    EXPECT_TRUE(g.initialized);
    EXPECT_EQ(g.color, 255);
    EXPECT_EQ(g.fillPattern, SolidFill);
    EXPECT_EQ(g.fillColor, 255);
    EXPECT_EQ(g.font, DefaultFont);
    EXPECT_EQ(g.charSize, 1);
    Bar(0, 0, 1, 1);  // the standing fill is 255
    EXPECT_EQ(GetPixel(1, 1), 255);
  });
  EXPECT_EQ(PixelsOf(rig.machine.screen(), 0).size(), std::size_t{kScreenWidth * kScreenHeight - 4});
  EXPECT_EQ(rig.host.title(), "TESTPROG");
}

// The library's line goes to the console; the cause the host found follows it on standard
// error, named after the program (nothing when the host cannot say).
TEST(InitGraph, WithoutDisplayTheFirstDrawingCallEndsTheProgram) {
  for (const std::string why : {"no display here", ""}) {
    Rig rig({}, /*canDisplay=*/false);
    rig.machine.programName() = "TESTPROG";
    rig.host.SetWhyNoGraphics(why);
    bool reachedAfterDrawing = false;
    const RunResult r = rig.Run([&] {
      StartSvgaGraphics();
      EXPECT_EQ(GraphResult(), grNotDetected);
      EXPECT_EQ(rig.host.errors(), "") << "said before the library's line";
      SetColor(3);
      reachedAfterDrawing = true;
    });
    EXPECT_FALSE(reachedAfterDrawing);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(rig.host.console(), "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_EQ(rig.host.errors(), why.empty() ? "" : "TESTPROG: " + why + "\n");
  }
}

TEST(InitGraph, NeedsTheRegisteredDriver) {
  Rig rig;
  rig.Run([] {
    InstallUserDriver("SVGA256", DetectSvgaMode);
    std::int16_t driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_LT(driver, 0);
    EXPECT_LT(GraphResult(), 0);
    EXPECT_FALSE(Current().graph().initialized);
  });
}

TEST(StartSvgaGraphics, EntersTheModeByAutodetectionOrStopsAtARefusedDriver) {
  Rig rig;
  rig.Run([] {
    std::vector<std::uint8_t> damaged(Svga256DriverImage().begin(), Svga256DriverImage().end());
    damaged[3] ^= 1;
    std::int16_t driver = 7, mode = 7;
    EXPECT_FALSE(StartSvgaGraphics(driver, mode, damaged));
    EXPECT_FALSE(Current().graph().initialized);
    EXPECT_EQ(GraphResult(), grInvalidDriver);  // left for the caller's error line

    EXPECT_TRUE(StartSvgaGraphics(driver, mode));
    EXPECT_TRUE(Current().graph().initialized);
    EXPECT_EQ(driver, 10);  // the user driver, found by autodetection
    EXPECT_EQ(mode, kSvga256Mode1024);
    EXPECT_EQ(GraphResult(), grOk);
  });
}

TEST(RegisterLinkedFonts, RegistersGothicSmallAndScript) {
  Rig rig;
  rig.Run([] {
    EXPECT_TRUE(RegisterLinkedFonts());
    const GraphState& g = Current().graph();
    for (int font = 1; font <= 10; ++font)
      EXPECT_EQ(g.fonts[font] != nullptr,
                font == GothicFont || font == SmallFont || font == ScriptFont) << font;
  });
}

TEST(GraphResult, IsClearedByReading) {
  Rig rig;
  rig.Run([] {
    std::vector<std::uint8_t> damaged(Svga256DriverImage().begin(), Svga256DriverImage().end());
    damaged[20] ^= 1;
    EXPECT_EQ(RegisterBGIdriver(damaged), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_EQ(GraphResult(), grOk);
  });
}

TEST(RegisterBGIdriver, RejectsEveryKindOfDamage) {
  Rig rig;
  rig.Run([] {
    const auto good = Svga256DriverImage();
    EXPECT_GT(RegisterBGIdriver(good), 0);
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto damaged = bytes;
      damaged[i] ^= 0x40;
      EXPECT_EQ(RegisterBGIdriver(damaged), grInvalidDriver) << "byte " << i;
    }
    EXPECT_EQ(RegisterBGIdriver(std::span(bytes).first(bytes.size() - 1)), grInvalidDriver);
    EXPECT_EQ(RegisterBGIdriver({}), grInvalidDriver);
  });
}

TEST(GraphErrorMsg, GivesTheTextsTheProgramsPrint) {
  EXPECT_EQ(GraphErrorMsg(-4), "Invalid device driver file ()");
  EXPECT_EQ(GraphErrorMsg(-13), "Invalid font file ()");
  EXPECT_EQ(GraphErrorMsg(-11), "Graphics error");
  EXPECT_EQ(GraphErrorMsg(-1), "Graphics not initialized (use InitGraph)");
}

class Drawing : public ::testing::Test {
 protected:
  template <typename F>
  void Draw(F f) {
    rig_.Run([&] {
      StartSvgaGraphics();
      f();
    });
  }
  const Screen& screen() { return rig_.machine.screen(); }
  Rig rig_;
};

TEST_F(Drawing, BarFillsBothCornersInAnyOrder) {
  Draw([] {
    SetFillStyle(SolidFill, 7);
    Bar(10, 20, 12, 21);
    SetFillStyle(SolidFill, 8);
    Bar(32, 41, 30, 40);
  });
  EXPECT_EQ(PixelsOf(screen(), 7),
            (std::vector<std::pair<int, int>>{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}}));
  EXPECT_EQ(PixelsOf(screen(), 8).size(), 6u);
  EXPECT_EQ(screen().Pixel(30, 40), 8);
  EXPECT_EQ(screen().Pixel(32, 41), 8);
}

TEST_F(Drawing, BarClipsAtTheScreenEdge) {
  Draw([] {
    SetFillStyle(SolidFill, 5);
    Bar(-10, -10, 1, 1);
    Bar(1022, 766, 2000, 2000);
    Bar(2000, 10, 3000, 20);  // wholly off screen
  });
  EXPECT_EQ(PixelsOf(screen(), 5),
            (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1022, 766}, {1023, 766},
                                              {1022, 767}, {1023, 767}}));
}

TEST_F(Drawing, LineDrawsBothEnds) {
  Draw([] {
    SetColor(4);
    Line(5, 5, 9, 5);    // horizontal
    Line(20, 9, 20, 6);  // vertical, upwards
    Line(30, 30, 33, 33);
    Line(50, 50, 50, 50);  // one pixel
  });
  const auto px = PixelsOf(screen(), 4);
  const std::vector<std::pair<int, int>> expected = {
      {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {20, 6}, {20, 7}, {20, 8}, {20, 9},
      {30, 30}, {31, 31}, {32, 32}, {33, 33}, {50, 50}};
  EXPECT_EQ(px, expected);
}

TEST_F(Drawing, SlopedLineIsConnectedAndSymmetricEnough) {
  Draw([] {
    SetColor(6);
    Line(100, 100, 110, 104);
  });
  const auto px = PixelsOf(screen(), 6);
  ASSERT_EQ(px.size(), 11u);  // one pixel per column of an x-major line
  for (int x = 100; x <= 110; ++x) {
    int count = 0;
    for (auto [px_x, px_y] : px) count += px_x == x;
    EXPECT_EQ(count, 1) << x;
  }
  EXPECT_EQ(screen().Pixel(100, 100), 6);
  EXPECT_EQ(screen().Pixel(110, 104), 6);
}

// The line's pixels by the plain rule, one step at a time until the far end is reached.
std::vector<std::pair<int, int>> BresenhamPixels(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> px;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int x = x1, y = y1;;) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) px.emplace_back(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  std::sort(px.begin(), px.end(), [](auto a, auto b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  return px;
}

TEST_F(Drawing, SlopedLinesFollowTheStepRuleInEveryDirection) {
  // Each octant both ways, steep and shallow, the diagonals, and ends on and off the screen.
  const std::vector<std::array<int, 4>> lines = {
      {100, 100, 171, 113}, {171, 113, 100, 100}, {100, 100, 113, 171}, {113, 171, 100, 100},
      {300, 300, 229, 313}, {229, 313, 300, 300}, {300, 300, 287, 229}, {287, 229, 300, 300},
      {500, 500, 740, 260}, {0, 767, 1023, 0},    {0, 0, 1023, 767},    {10, 700, 11, 400},
      {-30, 5, 40, 19},     {1000, 760, 1050, 790}, {5, -40, 20, 30},   {600, 10, 700, 11}};
  for (const auto& [x1, y1, x2, y2] : lines) {
    Rig rig;
    rig.Run([&] {
      StartSvgaGraphics();
      SetColor(12);
      Line(x1, y1, x2, y2);
    });
    EXPECT_EQ(PixelsOf(rig.machine.screen(), 12), BresenhamPixels(x1, y1, x2, y2))
        << x1 << "," << y1 << " to " << x2 << "," << y2;
  }
}

TEST_F(Drawing, LineIsClippedPixelByPixel) {
  Draw([] {
    SetColor(9);
    Line(-5, 10, 3, 10);
    Line(1020, 0, 1030, 10);
    Line(-100, -100, -1, -1);
  });
  EXPECT_EQ(PixelsOf(screen(), 9),
            (std::vector<std::pair<int, int>>{{1020, 0}, {1021, 1}, {1022, 2}, {1023, 3}, {0, 10}, {1, 10},
                                              {2, 10}, {3, 10}}));
}

TEST_F(Drawing, RectangleIsFourLinesThroughTheCorners) {
  Draw([] {
    SetColor(30);
    Rectangle(12, 8, 10, 10);  // corners in any order
  });
  EXPECT_EQ(PixelsOf(screen(), 30),
            (std::vector<std::pair<int, int>>{{10, 8}, {11, 8}, {12, 8}, {10, 9}, {12, 9}, {10, 10},
                                              {11, 10}, {12, 10}}));
}

TEST_F(Drawing, DegenerateRectanglesStayLines) {
  Draw([] {
    SetColor(3);
    Rectangle(40, 40, 40, 43);  // zero width: one vertical line
    SetColor(2);
    Rectangle(60, 60, 60, 60);  // one pixel
  });
  EXPECT_EQ(PixelsOf(screen(), 3).size(), 4u);
  EXPECT_EQ(PixelsOf(screen(), 2), (std::vector<std::pair<int, int>>{{60, 60}}));
}

// The pixels of a box's outline (or all of it), clipped to the screen, in row order; and their
// bounds, which is the area the drawing must mark.
std::vector<std::pair<int, int>> BoxPixels(int left, int top, int right, int bottom, bool filled) {
  std::vector<std::pair<int, int>> px;
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, kScreenWidth - 1); ++x)
      if (filled || x == left || x == right || y == top || y == bottom) px.emplace_back(x, y);
  return px;
}

PixelRect BoundsOf(const std::vector<std::pair<int, int>>& px) {
  PixelRect r = kNoPixels;
  for (auto [x, y] : px) r.Include({x, y, x, y});
  return r;
}

// Short runs are stored in pieces of 16, 8, 4 or single pixels that overlap at the run's end,
// columns four rows a step, and an outline on the screen unclipped: every length across those
// steps, at odd and even starts, must set exactly its pixels and mark exactly them.
TEST_F(Drawing, BarsLinesAndOutlinesOfEveryShortLengthSetAndMarkExactlyTheirPixels) {
  struct Shape {
    const char* what;
    int x1, y1, x2, y2;  // as passed, corners in any order
    bool filled;
    bool outline;  // Rectangle rather than Line (for a line one of the sides has no extent)
  };
  std::vector<Shape> shapes;
  for (int n = 1; n <= 70; ++n) {
    const int x = 100 + n % 7, y = 50 + n % 3;
    shapes.push_back({"Bar", x, y, x + n - 1, y + n % 5, true, false});
    shapes.push_back({"Bar, corners swapped", x + n - 1, y + 2, x, y, true, false});
    shapes.push_back({"horizontal Line", x + n - 1, y, x, y, false, false});
    shapes.push_back({"vertical Line", x, y, x, y + n - 1, false, false});
    shapes.push_back({"Rectangle", x, y, x + n - 1, y + (n * 3) % 23, false, true});
    shapes.push_back({"Rectangle, corners swapped", x + n % 4, y + n - 1, x, y, false, true});
  }
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-3, 10}, {1015, 10}, {10, -4}, {10, 760}}) {
    shapes.push_back({"Rectangle over an edge", x, y, x + 8, y + 8, false, true});
    shapes.push_back({"Bar over an edge", x, y, x + 8, y + 8, true, false});
  }
  shapes.push_back({"Rectangle round the screen", -1, -1, 1024, 768, false, true});
  for (const Shape& shape : shapes) {
    Rig rig;
    PixelRect marked{};
    rig.Run([&] {
      StartSvgaGraphics();
      Current().screen().TakeDrawn();
      SetColor(9);
      SetFillStyle(SolidFill, 9);
      if (shape.filled) {
        Bar(shape.x1, shape.y1, shape.x2, shape.y2);
      } else if (shape.outline) {
        Rectangle(shape.x1, shape.y1, shape.x2, shape.y2);
      } else {
        Line(shape.x1, shape.y1, shape.x2, shape.y2);
      }
      marked = Current().screen().TakeDrawn();
    });
    const auto expected =
        BoxPixels(std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2), std::max(shape.x1, shape.x2),
                  std::max(shape.y1, shape.y2), shape.filled);
    const std::string name = std::string(shape.what) + " " + std::to_string(shape.x1) + "," +
                             std::to_string(shape.y1) + " to " + std::to_string(shape.x2) + "," +
                             std::to_string(shape.y2);
    EXPECT_EQ(PixelsOf(rig.machine.screen(), 9), expected) << name;
    EXPECT_EQ(marked, BoundsOf(expected)) << name;
  }
}

TEST_F(Drawing, PixelsAndReadBack) {
  Draw([] {
    PutPixel(0, 0, 200);
    PutPixel(1023, 767, 201);
    PutPixel(1024, 0, 202);  // off screen: dropped
    PutPixel(-1, 5, 203);
    EXPECT_EQ(GetPixel(0, 0), 200);
    EXPECT_EQ(GetPixel(1023, 767), 201);
    EXPECT_EQ(GetPixel(-1, 5), 0);
    EXPECT_EQ(GetPixel(5, 768), 0);
  });
  EXPECT_TRUE(PixelsOf(screen(), 202).empty());
  EXPECT_TRUE(PixelsOf(screen(), 203).empty());
}

TEST_F(Drawing, PutImageRowCopiesAndClips) {
  const std::vector<std::uint8_t> row = {11, 12, 13, 14};
  Draw([&] {
    PutImageRow(10, 5, row);
    PutImageRow(-2, 6, row);     // first two fall off the left edge
    PutImageRow(1022, 7, row);   // last two fall off the right edge
    PutImageRow(0, 768, row);    // below the screen
  });
  EXPECT_EQ(screen().Pixel(10, 5), 11);
  EXPECT_EQ(screen().Pixel(13, 5), 14);
  EXPECT_EQ(screen().Pixel(14, 5), 0);
  EXPECT_EQ(screen().Pixel(0, 6), 13);
  EXPECT_EQ(screen().Pixel(1, 6), 14);
  EXPECT_EQ(screen().Pixel(1022, 7), 11);
  EXPECT_EQ(screen().Pixel(1023, 7), 12);
  EXPECT_EQ(PixelsOf(screen(), 11).size() + PixelsOf(screen(), 12).size() +
                PixelsOf(screen(), 13).size() + PixelsOf(screen(), 14).size(),
            8u);
}

TEST_F(Drawing, PutImageRowsKeepingLeavesTheStencilledPixelsAndClipsBothTogether) {
  // Longer than a vector of pixels, so that a vector and one overlapping it are seen; and a row
  // shorter than one.
  std::vector<std::uint8_t> row(40), keep(40);
  for (std::size_t i = 0; i < row.size(); ++i) {
    row[i] = static_cast<std::uint8_t>(100 + i);
    keep[i] = i % 3 == 0 ? static_cast<std::uint8_t>(i % 2 ? 0xFF : 1) : 0;
  }
  Draw([&] {
    SetFillStyle(SolidFill, 7);
    Bar(0, 0, 1023, 767);
    SetFillStyle(SolidFill, 8);
    Bar(0, 6, 1023, 6);                       // a row that differs where the stencil keeps it
    PutImageRowsKeeping(10, 5, 2, row, keep);
    PutImageRowsKeeping(-1, 20, 1, row, keep);   // off the left edge: the stencil moves with the row
    PutImageRowsKeeping(0, 766, 5, row, keep);   // past the bottom: the rows on the screen only
    PutImageRowsKeeping(0, -2, 3, row, keep);    // above the top: the one row on the screen
    PutImageRowsKeeping(0, 768, 2, row, keep);   // below the screen: nothing
    PutImageRowsKeeping(100, 30, 2, std::span(row).first(20), std::span(keep).first(20));
  });
  const auto rowAt = [&](int x, int y, int n) {
    std::vector<int> got;
    for (int i = 0; i < n; ++i) got.push_back(screen().Pixel(x + i, y));
    return got;
  };
  const auto expected = [&](int shift, int under) {
    std::vector<int> want;
    for (std::size_t i = static_cast<std::size_t>(shift); i < row.size(); ++i)
      want.push_back(keep[i] ? under : row[i]);
    return want;
  };
  EXPECT_EQ(rowAt(10, 5, 40), expected(0, 7));
  EXPECT_EQ(rowAt(10, 6, 40), expected(0, 8));
  EXPECT_EQ(screen().Pixel(9, 5), 7);
  EXPECT_EQ(screen().Pixel(50, 5), 7);
  EXPECT_EQ(rowAt(10, 7, 40), std::vector<int>(40, 7));
  EXPECT_EQ(rowAt(0, 20, 39), expected(1, 7));
  EXPECT_EQ(rowAt(0, 766, 40), expected(0, 7));
  EXPECT_EQ(rowAt(0, 767, 40), expected(0, 7));
  EXPECT_EQ(rowAt(0, 0, 40), expected(0, 7));
  EXPECT_EQ(rowAt(0, 1, 40), std::vector<int>(40, 7));
  for (int y : {30, 31}) {
    std::vector<int> want = expected(0, 7);
    want.resize(20);
    want.push_back(7);
    EXPECT_EQ(rowAt(100, y, 21), want) << "row " << y;
  }
}

// As the edit area's interiors come: many rows at once (more than one band of them) of a row
// nearly the area's width, ending inside a vector, with the stencil keeping every 19th pixel.
// Both ways: stored through a mask where this processor can, and blended as elsewhere.
TEST_F(Drawing, PutImageRowsKeepingTakesManyRowsOfAWideRowAlike) {
  std::vector<std::uint8_t> row(731), keep(731);
  for (std::size_t i = 0; i < row.size(); ++i) {
    row[i] = static_cast<std::uint8_t>(20 + i % 200);
    keep[i] = i % 19 == 0 ? 0xFF : 0;
  }
  for (const bool masked : {true, false}) {
    SCOPED_TRACE(masked ? "masked stores allowed" : "blended");
    pc::AllowMaskedStores(masked);
    Draw([&] {
      SetFillStyle(SolidFill, 7);
      Bar(0, 0, 1023, 767);
      PutImageRowsKeeping(3, 100, 95, row, keep);
    });
    pc::AllowMaskedStores(true);
    for (int y : {99, 100, 131, 132, 150, 194, 195}) {
      for (int x = 0; x < 1024; ++x) {
        const int i = x - 3;
        const bool drawn = y >= 100 && y < 195 && i >= 0 && i < 731 && keep[static_cast<std::size_t>(i)] == 0;
        ASSERT_EQ(screen().Pixel(x, y), drawn ? row[static_cast<std::size_t>(i)] : 7) << x << ", " << y;
      }
    }
  }
}

TEST_F(Drawing, GetImageRowReadsBackWithZerosOffScreen) {
  std::vector<std::uint8_t> inside(3), left(4, 99), right(4, 99), below(2, 99);
  Draw([&] {
    PutPixel(0, 9, 1);
    PutPixel(1, 9, 2);
    PutPixel(5, 9, 3);
    PutPixel(1023, 9, 4);
    GetImageRow(4, 9, inside);
    GetImageRow(-2, 9, left);
    GetImageRow(1022, 9, right);
    GetImageRow(0, 768, below);
  });
  EXPECT_EQ(inside, (std::vector<std::uint8_t>{0, 3, 0}));
  EXPECT_EQ(left, (std::vector<std::uint8_t>{0, 0, 1, 2}));
  EXPECT_EQ(right, (std::vector<std::uint8_t>{0, 4, 0, 0}));
  EXPECT_EQ(below, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(Drawing, RecordsTheAreaItTouchedForTheHost) {
  std::vector<PixelRect> areas;
  Draw([&] {
    Screen& s = Current().screen();
    s.TakeDrawn();
    SetColor(1);
    Line(9, 7, 5, 5);
    areas.push_back(s.TakeDrawn());
    SetFillStyle(SolidFill, 2);
    Bar(1000, 700, 1100, 800);
    PutPixel(3, 4, 1);
    areas.push_back(s.TakeDrawn());
    areas.push_back(s.TakeDrawn());
  });
  ASSERT_EQ(areas.size(), 3u);
  auto same = [](PixelRect a, PixelRect b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
  };
  EXPECT_TRUE(same(areas[0], {5, 5, 9, 7}));
  EXPECT_TRUE(same(areas[1], {3, 4, 1023, 767}));
  EXPECT_TRUE(areas[2].Empty());
}

}  // namespace
