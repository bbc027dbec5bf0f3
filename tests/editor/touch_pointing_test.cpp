// A finger or a pen names a place on the screen, not a motion: the editor's driver units must
// put the cursor on the cell drawn under it, whatever the picture size and the cursor speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view_geometry.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

struct PictureSetup {
  int w, h;
  int slower;  // Left presses (MouseStep + 1 each), negative: Right presses (MouseStep - 1)
};

// Formats the picture to w x h and changes the cursor speed as `setup` says.
pc::InputScript Prepared(const PictureSetup& setup) {
  pc::InputScript script;
  // Each size field starts with the old value: cleared first.
  script.Key('f').Type("\b\b\b" + std::to_string(setup.w) + "\r");
  script.Type("\b\b\b" + std::to_string(setup.h) + "\r");
  for (int i = 0; i < setup.slower; ++i) script.Extended(scan::Left);
  for (int i = 0; i < -setup.slower; ++i) script.Extended(scan::Right);
  return script;
}

std::string Describe(const PictureSetup& s) {
  return std::to_string(s.w) + " x " + std::to_string(s.h) + ", speed keys " +
         std::to_string(s.slower);
}

const PictureSetup kSetups[] = {
    {40, 40, 0},    // start-up: CellSize 19, MouseStep 10
    {40, 40, -8},   // MouseStep 2: fewer units than pixels a cell
    {13, 7, 2},     // CellSize 59, MouseStep 12
    {240, 240, -8}, // CellSize 3, MouseStep 2
    {240, 10, 0},   // CellSize 3, MouseStep 10: more units than pixels a cell
    {3, 3, 0},      // CellSize 255, MouseStep 10
    {1, 1, 0},      // one cell over the whole edit area
};

TEST(TouchPointing, EveryPixelOfACellPutsTheCursorOnThatCell) {
  for (const PictureSetup& setup : kSetups) {
    // Each cell's first and last interior pixel and its middle, for cells at the corners and
    // inside, plus a point right of and below the picture (which stays on the last cell).
    EditorRun probe(Prepared(setup));
    probe.Run(RunEnd::ScriptUsedUp);
    const int cell = probe.state->CellSize;
    const int w = setup.w, h = setup.h;
    struct Probe { int x, y, column, row; };
    std::vector<Probe> probes;
    for (int c : {1, (w + 1) / 2, w})
      for (int r : {1, (h + 1) / 2, h}) {
        probes.push_back({cell * (c - 1) + 1, cell * (r - 1) + 1, c, r});
        probes.push_back({cell * c - 1, cell * r - 1, c, r});
        probes.push_back({cell * (c - 1) + cell / 2, cell * (r - 1) + cell / 2, c, r});
      }
    probes.push_back({1023, 767, w, h});
    probes.push_back({0, 0, 1, 1});
    for (const Probe& p : probes) {
      pc::InputScript script = Prepared(setup);
      script.PointAt(p.x, p.y);
      EditorRun run(script);
      run.Run(RunEnd::ScriptUsedUp);
      EXPECT_EQ(run.state->CursorX, p.column)
          << Describe(setup) << ", MouseStep " << int{run.state->MouseStep} << ", pixel " << p.x;
      EXPECT_EQ(run.state->CursorY, p.row)
          << Describe(setup) << ", MouseStep " << int{run.state->MouseStep} << ", pixel " << p.y;
    }
  }
}

TEST(TouchPointing, AStrokePaintsTheCellsUnderTheFingerAndTheRightButtonClears) {
  // 20 x 20 at MouseStep 5: cells of 38 pixels and 5 units.
  pc::InputScript script = Prepared({20, 20, -5});
  script.PointAt(100, 50).Press(1);        // cell 3, 2
  script.PointAt(140, 50).PointAt(180, 50);  // cells 4, 2 and 5, 2
  script.Release(1);
  script.PointAt(140, 50).Press(2).Release(2);  // cell 4, 2 back to 0
  script.PointAt(700, 700);                     // lifted: moves the cursor, paints nothing
  EditorRun run(script);
  run.Run(RunEnd::ScriptUsedUp);
  ASSERT_EQ(run.state->MouseStep, 5);
  const auto& grid = run.state->PictureGrid;
  EXPECT_EQ(grid[3][2], 1);
  EXPECT_EQ(grid[4][2], 0);
  EXPECT_EQ(grid[5][2], 1);
  int painted = 0;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 20; ++y) painted += grid[x][y] != 0;
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(run.state->CursorX, 19);
  EXPECT_EQ(run.state->CursorY, 19);
}

TEST(TouchPointing, AMouseAfterATouchMovesOnFromWhereTheFingerLeftIt) {
  pc::InputScript script;
  script.PointAt(19 * 10 + 5, 19 * 4 + 5);  // cell 11, 5 at start-up: driver units 100.., 40..
  script.MoveBy(10, 0);                     // one cell right
  EditorRun run(script);
  run.Run(RunEnd::ScriptUsedUp);
  EXPECT_EQ(run.state->CursorX, 12);
  EXPECT_EQ(run.state->CursorY, 5);
}

}  // namespace
