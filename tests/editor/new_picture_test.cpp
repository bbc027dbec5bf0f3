/*
 * Checks what starting a new picture keeps and what it resets. One test drives the whole editor
 * through scripted input, the other calls NewPicture directly on a prepared state. Both then
 * compare the state, the mouse range and the drawn screen with expected values, so a reset that
 * never reached the screen fails too.
 */
#include "editor/new_picture.h"

#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

// Scans all 240 x 240 cells whatever the picture's size, so paint left outside a small picture is
// counted too. Index 0 is skipped.
int NonZeroCells(const zed::editor::EditorState& s) {
  int n = 0;
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) n += s.PictureGrid[x][y] != 0;
  return n;
}

TEST(NewPicture, KeepsSizeColourSpeedAndCursorAndClearsEverythingElse) {
  pc::InputScript script;
  script.MoveTo(CellCenter(30), CellCenter(30)).Click(1);    // paint cell 30, 30
  script.MoveTo(CellCenter(2), CellCenter(3)).Click(1);      // and 2, 3
  script.Extended(scan::Down).Extended(scan::Down);          // colour 3
  script.Extended(scan::Left);                               // MouseStep 11
  script.Key('-');                                           // preview zoomed out
  // The second click left the cursor on cell 2, 3. The centre is computed for step 11 because the
  // Left key has already changed the speed.
  script.MoveTo(CellCenter(30, 11), CellCenter(30, 11));     // back on cell 30, 30
  script.Key('n');
  EditorRun run(script);
  // The script holds no exit key, so the run ends when input runs out, with the new picture still
  // on screen.
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(NonZeroCells(s), 0);
  EXPECT_EQ(s.PicWidth, 40);
  EXPECT_EQ(s.PicHeight, 40);
  EXPECT_EQ(s.CurrentColor, 3);
  EXPECT_EQ(s.MouseStep, 11);
  EXPECT_EQ(s.CursorX, 30);
  EXPECT_EQ(s.CursorY, 30);
  EXPECT_EQ(s.PreviewScale, 6);  // the geometry was computed anew
  EXPECT_TRUE(s.FileName.empty());
  // 40 cells of 11 mouse units each: 40 * 11 - 1 = 439.
  EXPECT_EQ(run.machine.mouse().maxX(), 439);  // the range for MouseStep 11

  const pc::Screen& screen = run.screen();
  EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(screen, s), 0);
  EXPECT_EQ(MarkerMismatches(screen, 3), 0);  // the colour status still shows colour 3
  const TextMask names = MaskOf({{786, 100, "(Untitled)"}, {786, 130, "40"}, {907, 130, "40"}},
                                pc::GothicFont, 3);
  EXPECT_EQ(TextMismatches(screen, names, {783, 101, 1022, 126}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, names, {783, 131, 901, 156}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, names, {904, 131, 1022, 156}, 2, 0), 0);
  // The cursor is still on cell 30, 30, but its paint is gone, so the status must show colour 0.
  const TextMask status = CellStatusMask(30, 30, 0);
  EXPECT_EQ(TextMismatches(screen, status, {908, 416, 950, 431}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, status, {908, 446, 950, 461}, 2, 0), 0);
}

TEST(NewPicture, ClearsTheWholeGridAndPullsTheCursorIntoASmallerPicture) {
  auto s = StateOfSize(10, 10);
  FillPattern(*s);  // cells outside the 10 x 10 picture too
  s->CursorX = 30;
  s->CursorY = 25;
  s->FileName = "PIC.ZED";
  // A stale scale: only a fresh computation gives the 24 expected below, 240 / 10.
  s->PreviewScale = 1;
  testing_support::Rig rig;
  InGraphics(rig, [&] {
    // Any pixel of this fill that survives around the new name counts as a mismatch.
    Paint(783, 101, 1022, 126, 77);  // an old name in the box
    zed::editor::NewPicture(*s);
  });
  EXPECT_EQ(NonZeroCells(*s), 0);
  EXPECT_EQ(s->CursorX, 10);
  EXPECT_EQ(s->CursorY, 10);
  EXPECT_EQ(s->CellSize, 76);
  EXPECT_EQ(s->PreviewScale, 24);
  EXPECT_TRUE(s->FileName.empty());
  EXPECT_EQ(rig.machine.mouse().maxX(), 99);
  EXPECT_EQ(rig.machine.mouse().maxY(), 99);
  const pc::Screen& screen = rig.machine.screen();
  EXPECT_EQ(EditAreaMismatches(screen, *s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(screen, *s), 0);
  const TextMask names = MaskOf({{786, 100, "(Untitled)"}, {786, 130, "10"}, {907, 130, "10"}},
                                pc::GothicFont, 3);
  EXPECT_EQ(TextMismatches(screen, names, {783, 101, 1022, 126}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, names, {783, 131, 901, 156}, 2, 0), 0);
}

}  // namespace
