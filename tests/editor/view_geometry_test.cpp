/*
 * Pins down how a picture's sides, counted in cells, turn into screen measures. RecomputeGeometry
 * comes first: it brings the sides into 1 to 240 and derives CellSize and the preview scales,
 * which the rectangle functions then read. Cells are numbered from 1, not 0, for cursor, mouse and
 * rectangles alike. SetMouseRange ends at MouseStep times the side minus one, so the last allowed
 * position still falls in the last cell of MouseToCell.
 */
#include "editor/view_geometry.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pc/machine.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace zed::editor;

// The arguments are cut to a byte, so 256 would arrive as 0. Only the sides are set; rectangles
// need RecomputeGeometry afterwards.
PictureView Sized(int w, int h) {
  PictureView p;
  p.PicWidth = static_cast<std::uint8_t>(w);
  p.PicHeight = static_cast<std::uint8_t>(h);
  return p;
}

// Both scales are whole-number divisions by the larger side: 40 x 10 gives 767 / 40 = 19 and 240 /
// 40 = 6.
TEST(RecomputeGeometry, TheLargerSideDecidesBothScales) {
  struct Case { int w, h, cellSize, previewMax; };
  const Case cases[] = {
      {1, 1, 767, 240},   {2, 2, 383, 120},  {3, 3, 255, 80},   {13, 13, 59, 18},
      {40, 40, 19, 6},    {59, 59, 13, 4},   {100, 100, 7, 2},  {200, 200, 3, 1},
      {240, 240, 3, 1},   {240, 10, 3, 1},   {10, 240, 3, 1},   {100, 50, 7, 2},
      {50, 100, 7, 2},    {40, 10, 19, 6},   {1, 2, 383, 120},
  };
  for (const Case& c : cases) {
    PictureView p = Sized(c.w, c.h);
    p.PreviewScale = 1;  // a zoomed-out preview goes back to its largest scale
    RecomputeGeometry(p);
    EXPECT_EQ(p.CellSize, c.cellSize) << c.w << " x " << c.h;
    EXPECT_EQ(p.PreviewMaxScale, c.previewMax) << c.w << " x " << c.h;
    EXPECT_EQ(p.PreviewScale, c.previewMax) << c.w << " x " << c.h;
    const int m = std::max(c.w, c.h);
    // Rounding down keeps the grid inside its square: side 13 fills 59 * 13 = 767 exactly.
    EXPECT_LE(p.CellSize * m, 767);
    EXPECT_LE(p.PreviewMaxScale * m, 240);
  }
}

// The sides are corrected in the picture itself, so 0 x 0 is divided by 1, not by zero.
TEST(RecomputeGeometry, ASideOutsideOneTo240NeverReachesTheScales) {
  struct Case { int w, h, wantW, wantH, cellSize; };
  const Case cases[] = {{0, 0, 1, 1, 767}, {0, 40, 1, 40, 19}, {241, 10, 240, 10, 3},
                        {255, 255, 240, 240, 3}, {40, 0, 40, 1, 19}};
  for (const Case& c : cases) {
    PictureView p = Sized(c.w, c.h);
    RecomputeGeometry(p);
    EXPECT_EQ(p.PicWidth, c.wantW) << c.w << " x " << c.h;
    EXPECT_EQ(p.PicHeight, c.wantH) << c.w << " x " << c.h;
    EXPECT_EQ(p.CellSize, c.cellSize) << c.w << " x " << c.h;
    EXPECT_GE(p.PreviewScale, 1);
  }
}

TEST(ClampCursor, PullsEachAxisBackInsideThePicture) {
  struct Case { int w, h, cx, cy, wantX, wantY; };
  const Case cases[] = {
      {10, 10, 30, 25, 10, 10},  // the Format case
      {40, 40, 30, 25, 30, 25},  // already inside: unchanged
      {40, 10, 30, 25, 30, 10},  // only the row
      {5, 40, 30, 25, 5, 25},    // only the column
      {1, 1, 240, 240, 1, 1},
      {40, 40, 0, 0, 1, 1},      // never onto the spare column or row
  };
  for (const Case& c : cases) {
    PictureView p = Sized(c.w, c.h);
    p.CursorX = static_cast<std::uint8_t>(c.cx);
    p.CursorY = static_cast<std::uint8_t>(c.cy);
    ClampCursor(p);
    EXPECT_EQ(p.CursorX, c.wantX) << c.w << " x " << c.h << " at " << c.cx << "," << c.cy;
    EXPECT_EQ(p.CursorY, c.wantY) << c.w << " x " << c.h << " at " << c.cx << "," << c.cy;
  }
}

// The cell is c / step + 1 in whole numbers: with step 10, 9 gives cell 1 and 10 gives cell 2.
// Positions start at 1, so the first cell has nine of them, not ten.
TEST(MouseToCell, EveryCellButTheFirstCoversMouseStepPositions) {
  struct Case { int c, step, side, cell; };
  const Case cases[] = {
      {1, 10, 40, 1},   {9, 10, 40, 1},   {10, 10, 40, 2},  {19, 10, 40, 2},
      {20, 10, 40, 3},  {390, 10, 40, 40}, {399, 10, 40, 40}, {1, 2, 240, 1},
      {479, 2, 240, 240}, {5, 10, 40, 1},  {15, 10, 40, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MouseToCell(static_cast<std::uint16_t>(c.c), static_cast<std::uint8_t>(c.step),
                          static_cast<std::uint8_t>(c.side)),
              c.cell)
        << c.c << " / " << c.step;
}

// The result is limited to the side: 400 / 10 + 1 is 41 and becomes 40.
TEST(MouseToCell, APositionOutsideTheRangeStillNamesACellOfThePicture) {
  EXPECT_EQ(MouseToCell(400, 10, 40), 40);
  EXPECT_EQ(MouseToCell(65535, 10, 40), 40);  // a negative driver word read unsigned
  EXPECT_EQ(MouseToCell(0, 10, 40), 1);
  EXPECT_EQ(MouseToCell(5000, 2, 1), 1);
}

TEST(CellRectangles, NeighboursShareTheirEdgesAndInteriorsAreInsetByOne) {
  PictureView p = Sized(40, 40);
  RecomputeGeometry(p);
  EXPECT_EQ(EditOutline(p, 1, 1), (pc::PixelRect{0, 0, 19, 19}));
  EXPECT_EQ(EditOutline(p, 2, 1), (pc::PixelRect{19, 0, 38, 19}));
  EXPECT_EQ(EditInterior(p, 2, 3), (pc::PixelRect{20, 39, 37, 56}));
  EXPECT_EQ(EditOutline(p, 40, 40), (pc::PixelRect{741, 741, 760, 760}));
  // Unlike outlines, preview squares share no edge: at scale 6 the first ends at 788 and the
  // second starts at 789. Column 40 starts at 783 + 39 * 6 = 1017.
  EXPECT_EQ(PreviewSquare(p, 1, 1), (pc::PixelRect{783, 161, 788, 166}));
  EXPECT_EQ(PreviewSquare(p, 40, 40), (pc::PixelRect{1017, 395, 1022, 400}));

  PictureView one = Sized(1, 1);
  RecomputeGeometry(one);
  EXPECT_EQ(EditOutline(one, 1, 1), (pc::PixelRect{0, 0, 767, 767}));
  EXPECT_EQ(EditInterior(one, 1, 1), (pc::PixelRect{1, 1, 766, 766}));
  EXPECT_EQ(PreviewSquare(one, 1, 1), (pc::PixelRect{783, 161, 1022, 400}));
}

TEST(SetMouseRange, GivesTheDriverOneToStepTimesSideMinusOne) {
  struct Case { int w, h, step, maxX, maxY; };
  // The limit 240 * 240 - 1 = 57599 is above 32767, so it only fits 16 bits unsigned.
  const Case cases[] = {{40, 40, 10, 399, 399}, {240, 240, 2, 479, 479}, {40, 10, 10, 399, 99},
                        {240, 240, 240, 57599, 57599}};
  for (const Case& c : cases) {
    testing_support::Rig rig;
    rig.Run([&] {
      PictureView p = Sized(c.w, c.h);
      p.MouseStep = static_cast<std::uint8_t>(c.step);
      pc::Registers regs;
      SetMouseRange(p, regs);
      // The registers show the last driver call, function 8 for the vertical range, hence maxY in
      // DX.
      EXPECT_EQ(regs.AX, 8);
      EXPECT_EQ(regs.CX, 1);
      EXPECT_EQ(regs.DX, c.maxY);
    });
    EXPECT_EQ(rig.machine.mouse().minX(), 1);
    EXPECT_EQ(rig.machine.mouse().maxX(), c.maxX) << c.w << " x " << c.h << " step " << c.step;
    EXPECT_EQ(rig.machine.mouse().minY(), 1);
    EXPECT_EQ(rig.machine.mouse().maxY(), c.maxY) << c.w << " x " << c.h << " step " << c.step;
    // A driver position from before (0, 0 after a reset) is pulled onto the first cell.
    EXPECT_EQ(rig.machine.mouse().x(), 1);
  }
}

}  // namespace
