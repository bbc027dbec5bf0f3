#include "editor/rendering.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/screen_layout.h"
#include "pc/graph.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace zed::editor;
using namespace editor_test;
using testing_support::Rig;

TEST(DrawEditArea, FullRedrawClearsTheMarginsAndDrawsGridAndCells) {
  struct Case { int w, h, lastLineX, lastLineY; };
  const Case cases[] = {
      {40, 40, 760, 760},  // margins x 761..767 and y 761..767
      {13, 13, 767, 767},  // 59 * 13 = 767: no margin at all
      {100, 50, 700, 350}, // margins x 701..767 (all rows) and y 351..767 (all columns)
      {1, 1, 767, 767},    // one outline 0,0 - 767,767 and one interior 1,1 - 766,766
      {240, 240, 720, 720},
      {240, 10, 720, 30},
      {3, 3, 765, 765},
      {85, 85, 765, 765},   // the widest cells written in one store each
      {76, 76, 760, 760},   // and the narrowest filled cell by cell
  };
  for (const Case& c : cases) {
    auto s = StateOfSize(c.w, c.h);
    FillPattern(*s);
    Rig rig;
    InGraphics(rig, [&] {
      Paint(0, 0, 1023, 767, 77);  // whatever stood there before
      DrawEditArea(*s, EditAreaMode::Whole);
    });
    const pc::Screen& screen = rig.machine.screen();
    EXPECT_EQ(EditAreaMismatches(screen, *s), 0) << c.w << " x " << c.h;
    EXPECT_EQ(screen.Pixel(c.lastLineX, c.lastLineY), 22) << c.w << " x " << c.h;
    // Nothing right of the edit area is touched, also when there is no margin to clear.
    EXPECT_EQ(CountNot(screen, 768, 0, 1023, 767, 77), 0) << c.w << " x " << c.h;
  }
}

TEST(DrawEditArea, InteriorsOnlyKeepTheGridTheCursorAndTheMargins) {
  auto s = StateOfSize(40, 40);
  s->CursorX = 5;
  s->CursorY = 7;
  Rig rig;
  InGraphics(rig, [&] {
    DrawEditArea(*s, EditAreaMode::Whole);
    DrawCursor(*s);
    Paint(761, 761, 767, 767, 77);  // a mark in the margin: interiors-only must leave it
    FillPattern(*s);
    DrawEditArea(*s, EditAreaMode::Interiors);
  });
  const pc::Screen& screen = rig.machine.screen();
  EXPECT_EQ(EditAreaMismatches(screen, *s, /*withCursor=*/true), 7 * 7);  // the margin mark
  EXPECT_EQ(CountNot(screen, 761, 761, 767, 767, 77), 0);
}

TEST(DrawEditArea, InteriorsOnlyGiveThePixelsOfOneBarPerCellWhateverStandsOnTheGrid) {
  // The reference: a bar over every cell interior, the way the drawing is defined.
  auto barPerCell = [](const EditorState& s) {
    for (int j = 0; j < s.PicHeight; ++j)
      for (int i = 0; i < s.PicWidth; ++i) {
        const int x = s.CellSize * i, y = s.CellSize * j;
        pc::SetFillStyle(pc::SolidFill, s.PictureGrid[i + 1][j + 1]);
        pc::Bar(x + 1, y + 1, x + s.CellSize - 1, y + s.CellSize - 1);
      }
  };
  // Outlines in other colours on the grid lines: a selection frame, an inner frame, the cursor.
  auto marks = [](EditorState& s) {
    s.AnchorX = 1;
    s.AnchorY = 2;
    s.CursorX = s.PicWidth;
    s.CursorY = s.PicHeight;
    DrawSelectionFrame(s, 62);
    s.CursorX = static_cast<std::uint8_t>((s.PicWidth + 1) / 2);
    s.CursorY = static_cast<std::uint8_t>((s.PicHeight + 1) / 2);
    DrawSelectionFrame(s, 92);
    DrawCursor(s);
  };
  struct Case { int w, h; };
  for (const Case c : {Case{240, 240}, Case{40, 40}, Case{13, 13}, Case{100, 50}, Case{3, 7},
                       Case{1, 1}, Case{85, 2}, Case{76, 76}, Case{240, 10}}) {
    auto drawn = StateOfSize(c.w, c.h);
    auto expected = StateOfSize(c.w, c.h);
    Rig composed, reference;
    InGraphics(composed, [&] {
      DrawEditArea(*drawn, EditAreaMode::Whole);
      marks(*drawn);
      FillPattern(*drawn);
      DrawEditArea(*drawn, EditAreaMode::Interiors);
    });
    InGraphics(reference, [&] {
      DrawEditArea(*expected, EditAreaMode::Whole);
      marks(*expected);
      FillPattern(*expected);
      barPerCell(*expected);
    });
    EXPECT_EQ(CountDifferences(composed.machine.screen(), reference.machine.screen()), 0)
        << c.w << " x " << c.h;
  }
}

TEST(DrawPreview, SquaresOfTheScaleAndBlackWhereThePictureDoesNotReach) {
  struct Case { int w, h, scale, right, bottom; };
  const Case cases[] = {
      {40, 40, 6, 1022, 400},
      {40, 40, 5, 982, 360},  // zoomed out: the rest of the area is black
      {40, 40, 1, 822, 200},
      {1, 1, 240, 1022, 400}, // one 240 x 240 square
      {100, 50, 2, 982, 260},
      {240, 240, 1, 1022, 400},
  };
  for (const Case& c : cases) {
    auto s = StateOfSize(c.w, c.h);
    s->PreviewScale = static_cast<std::uint8_t>(c.scale);
    FillPattern(*s);
    Rig rig;
    InGraphics(rig, [&] {
      Paint(0, 0, 1023, 767, 77);
      DrawPreview(*s);
    });
    const pc::Screen& screen = rig.machine.screen();
    EXPECT_EQ(PreviewMismatches(screen, *s), 0) << c.w << " x " << c.h << " at " << c.scale;
    EXPECT_EQ(screen.Pixel(c.right, c.bottom), s->PictureGrid[c.w][c.h]);
    EXPECT_EQ(screen.Pixel(c.right + 1, c.bottom), 0);
    // Only the preview area is drawn.
    EXPECT_EQ(CountNot(screen, 782, 161, 782, 401, 77), 0);
    EXPECT_EQ(CountNot(screen, 783, 160, 1023, 160, 77), 0);
    EXPECT_EQ(CountNot(screen, 783, 402, 1023, 402, 77), 0);
  }
}

TEST(CursorAndSelectionFrame, LieOnTheGridAndEraseToItExactly) {
  auto s = StateOfSize(40, 40);
  FillPattern(*s);
  std::vector<std::uint8_t> grid, withCursor, withFrame, erased;
  auto copy = [](std::vector<std::uint8_t>& to) {
    const pc::Screen& sc = pc::Current().screen();
    to.assign(sc.Data(), sc.Data() + pc::kScreenWidth * pc::kScreenHeight);
  };
  Rig rig;
  InGraphics(rig, [&] {
    DrawEditArea(*s, EditAreaMode::Whole);
    copy(grid);
    s->CursorX = 3;
    s->CursorY = 2;
    DrawCursor(*s);
    copy(withCursor);
    EraseCursor(*s);
    s->AnchorX = 2;
    s->AnchorY = 2;
    s->CursorX = 4;
    s->CursorY = 5;
    DrawSelectionFrame(*s, 62);
    copy(withFrame);
    DrawSelectionFrame(*s, 22);
    copy(erased);
  });
  auto at = [](const std::vector<std::uint8_t>& v, int x, int y) { return v[y * 1024 + x]; };
  // The cursor outline of cell (3, 2) is the rectangle 38,19 - 57,38.
  int changed = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      const bool onOutline = ((y == 19 || y == 38) && x >= 38 && x <= 57) ||
                             ((x == 38 || x == 57) && y >= 19 && y <= 38);
      if (onOutline) EXPECT_EQ(at(withCursor, x, y), 30) << x << "," << y;
      else if (at(withCursor, x, y) != at(grid, x, y)) ++changed;
    }
  EXPECT_EQ(changed, 0);
  // The frame from anchor (2, 2) to cursor (4, 5) runs along 19,19 - 76,95.
  EXPECT_EQ(at(withFrame, 19, 19), 62);
  EXPECT_EQ(at(withFrame, 76, 95), 62);
  EXPECT_EQ(at(withFrame, 50, 95), 62);
  EXPECT_EQ(at(withFrame, 19, 60), 62);
  EXPECT_EQ(at(withFrame, 57, 57), 22);  // a grid line inside the frame is left alone
  EXPECT_EQ(erased, grid);
}

TEST(ShowCellStatus, ClearsTheBoxesAndShowsColumnRowAndColour) {
  auto s = StateOfSize(40, 40);
  s->CursorX = 12;
  s->CursorY = 34;
  s->PictureGrid[12][34] = 200;
  Rig rig;
  InGraphics(rig, [&] {
    Paint(782, 402, 1023, 503, 77);
    ShowCellStatus(*s);
    EXPECT_EQ(pc::Current().graph().color, 2);  // the standing colour and style for what follows
    EXPECT_EQ(pc::Current().graph().charSize, 3);
  });
  const pc::Screen& screen = rig.machine.screen();
  const TextMask mask = CellStatusMask(12, 34, 200);
  EXPECT_GT(mask.count, 0u);
  // Everything around the status: the swatch last, the text over whatever stood there, the three
  // number boxes cleared, and nothing else touched.
  const pc::PixelRect swatch{967, 444, 1019, 463};
  const pc::PixelRect bars[] = {{908, 416, 950, 431}, {968, 416, 1010, 431}, {908, 446, 950, 461}};
  int bad = 0;
  for (int y = 402; y <= 503; ++y)
    for (int x = 782; x <= 1023; ++x) {
      std::uint8_t want = 77;
      if (swatch.Contains(x, y)) want = 200;
      else if (mask.At(x, y)) want = 2;
      else if (bars[0].Contains(x, y) || bars[1].Contains(x, y) || bars[2].Contains(x, y)) want = 0;
      if (screen.Pixel(x, y) != want) ++bad;
    }
  EXPECT_EQ(bad, 0);
}

TEST(ShowColorStatus, MarkersPointAtThePaletteRowOfTheColourFromBothSides) {
  struct Case { int color, middleRow; };
  const Case cases[] = {{0, 508}, {1, 509}, {128, 636}, {255, 763}};
  for (const Case& c : cases) {
    auto s = StateOfSize(40, 40);
    Rig rig;
    InGraphics(rig, [&] {
      Paint(903, 470, 1023, 767, 77);
      // An old marker at the far end of the strip must disappear.
      s->CurrentColor = static_cast<std::uint8_t>(255 - c.color);
      pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);
      ShowColorStatus(*s);
      s->CurrentColor = static_cast<std::uint8_t>(c.color);
      ShowColorStatus(*s);
    });
    const pc::Screen& screen = rig.machine.screen();
    EXPECT_EQ(MarkerMismatches(screen, c.color), 0) << c.color;
    EXPECT_EQ(screen.Pixel(907, c.middleRow), 15);
    EXPECT_EQ(screen.Pixel(1019, c.middleRow), 15);
    EXPECT_EQ(CountNot(screen, 967, 474, 1019, 493, static_cast<std::uint8_t>(c.color)), 0) << c.color;
    // The strip itself and the columns beside it are never touched.
    EXPECT_EQ(CountNot(screen, 918, 505, 1008, 766, 77), 0) << c.color;
    const TextMask mask = MaskOf({{907, 470, std::to_string(c.color)}}, pc::GothicFont, 3);
    EXPECT_EQ(TextMismatches(screen, mask, {908, 476, 950, 491}, 2, 0), 0) << c.color;
  }
}

}  // namespace
