#include "editor/rectangle_tools.h"

#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/tool_run.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

struct Cell { int x, y; };

// A tool run on a picture whose every cell has a colour of its own, the cursor on `anchor`, the
// mouse then moved to `corner` and the tool's key pressed again.
struct ToolOutcome {
  std::unique_ptr<zed::editor::EditorState> state;
  zed::picture::CellGrid before;
  pc::Screen screen;
  bool confirmed = false;
  pc::RunResult result;
};
ToolOutcome RunTool(bool (*tool)(zed::editor::EditorState&), std::uint8_t key, Cell anchor, Cell corner,
                    std::uint8_t color) {
  ToolOutcome out;
  out.state = StateOfSize(40, 40);
  zed::editor::EditorState& s = *out.state;
  FillPattern(s);
  out.before = s.PictureGrid;
  s.CurrentColor = color;
  s.CursorX = static_cast<std::uint8_t>(anchor.x);
  s.CursorY = static_cast<std::uint8_t>(anchor.y);
  pc::InputScript script = ScriptFromCursor(s);
  script.MoveTo(CellCenter(corner.x), CellCenter(corner.y)).Extended(key);
  testing_support::Rig rig(script);
  out.result = RunCommand(rig, s, [&] { out.confirmed = tool(s); });
  out.screen = rig.machine.screen();
  return out;
}

// Cells of the whole grid that are not as the tool should leave them: `painted` cells in the
// colour, every other cell as before.
int CellMismatches(const ToolOutcome& o, const std::function<bool(int, int)>& painted, std::uint8_t color,
                   int* paintedCount) {
  int bad = 0;
  *paintedCount = 0;
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) {
      const bool p = painted(x, y);
      *paintedCount += p;
      if (o.state->PictureGrid[x][y] != (p ? color : o.before[x][y])) ++bad;
    }
  return bad;
}

// Line & Bar paints the border, Fill Bar every cell; both views follow and the frames are gone.
TEST(RectangleTools, PaintTheirCellsInTheCurrentColour) {
  struct Case {
    const char* what;
    bool border;  // Line & Bar; otherwise Fill Bar
    Cell anchor, corner;
    int cells;
    std::uint8_t color;
  };
  const Case cases[] = {
      {"F3, one cell", true, {3, 4}, {3, 4}, 1, 7},
      {"F3, one row: a horizontal line", true, {3, 4}, {9, 4}, 7, 7},
      {"F3, one column: a vertical line", true, {3, 4}, {3, 9}, 6, 7},
      {"F3, two wide: a solid bar", true, {3, 4}, {4, 8}, 10, 7},
      {"F3, two high: a solid bar", true, {3, 4}, {8, 5}, 12, 7},
      {"F3, 5 x 4: the ring, the 3 x 2 inside unchanged", true, {3, 4}, {7, 7}, 14, 7},
      {"F3, colour 0 is painted too", true, {3, 4}, {7, 7}, 14, 0},
      {"F3, up to the last cell", true, {36, 38}, {40, 40}, 12, 200},
      {"F4, one cell", false, {3, 4}, {3, 4}, 1, 7},
      {"F4, 5 x 4", false, {3, 4}, {7, 7}, 20, 7},
      {"F4, colour 0 is painted too", false, {3, 4}, {7, 7}, 20, 0},
      {"F4, the whole picture", false, {1, 1}, {40, 40}, 1600, 255},
  };
  for (const Case& c : cases) {
    const ToolOutcome o = c.border ? RunTool(zed::editor::LineAndBar, scan::F3, c.anchor, c.corner, c.color)
                                   : RunTool(zed::editor::FillBar, scan::F4, c.anchor, c.corner, c.color);
    ASSERT_FALSE(o.result.inputExhausted) << c.what << ": " << o.result.error;
    EXPECT_TRUE(o.confirmed) << c.what;
    const auto painted = [&](int x, int y) {
      const bool inside = x >= c.anchor.x && x <= c.corner.x && y >= c.anchor.y && y <= c.corner.y;
      const bool onBorder = x == c.anchor.x || x == c.corner.x || y == c.anchor.y || y == c.corner.y;
      return inside && (onBorder || !c.border);
    };
    int count = 0;
    EXPECT_EQ(CellMismatches(o, painted, c.color, &count), 0) << c.what;
    EXPECT_EQ(count, c.cells) << c.what;
    EXPECT_EQ(EditAreaMismatches(o.screen, *o.state), 0) << c.what;
    EXPECT_EQ(PreviewMismatches(o.screen, *o.state), 0) << c.what;
  }
}

// The whole editor: a key that cancels a selection changes no cell, leaves no frame, and runs no
// command of its own, even one whose test follows in the dispatch (F1, F2, F4 after F3).
TEST(RectangleTools, ACancelledSelectionChangesNothingAndRunsNoOtherCommand) {
  const std::pair<const char*, pc::InputScript> cancels[] = {
      {"Esc", pc::InputScript().Key(27)},
      {"a plain key", pc::InputScript().Key('x')},
      {"= (the code of F3 as a character)", pc::InputScript().Key('=')},
      {"Down", pc::InputScript().Extended(scan::Down)},
      {"F1", pc::InputScript().Extended(scan::F1)},
      {"F2", pc::InputScript().Extended(scan::F2)},
      {"F3", pc::InputScript().Extended(scan::F3)},
      {"F4", pc::InputScript().Extended(scan::F4)},
      {"F5", pc::InputScript().Extended(scan::F5)},
  };
  for (const std::uint8_t tool : {scan::F3, scan::F4, scan::F9}) {
    for (const auto& [what, keys] : cancels) {
      const pc::InputEvent& key = keys.steps().front();
      if (key.character == 0 && key.scan == tool) continue;  // that one confirms
      const std::string name = "tool " + std::to_string(tool) + " cancelled by " + what;
      pc::InputScript script;
      script.MoveTo(CellCenter(3), CellCenter(4)).Extended(tool);
      script.MoveTo(CellCenter(7), CellCenter(7));
      key.character != 0 ? script.Key(static_cast<char>(key.character)) : script.Extended(key.scan);
      EditorRun run(script);
      const pc::RunResult r = run.Run(editor_test::RunEnd::ScriptUsedUp);
      EXPECT_TRUE(r.inputExhausted) << name << ": the program ended";
      const zed::editor::EditorState& s = *run.state;
      int changed = 0;
      for (int x = 1; x <= 240; ++x)
        for (int y = 1; y <= 240; ++y) changed += s.PictureGrid[x][y] != 0;
      EXPECT_EQ(changed, 0) << name;
      EXPECT_EQ(s.CurrentColor, 1) << name;
      EXPECT_EQ(s.PreviewScale, 6) << name;
      EXPECT_TRUE(run.host.tones().empty()) << name;
      // The cursor outline on the corner and otherwise the plain grid.
      EXPECT_EQ(s.CursorX, 7) << name;
      EXPECT_EQ(s.CursorY, 7) << name;
      EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0) << name;
    }
  }
}

TEST(RectangleTools, ConfirmedInTheEditorTheCursorEndsOnTheCorner) {
  pc::InputScript script;
  script.MoveTo(CellCenter(3), CellCenter(4)).Extended(scan::F4);
  script.MoveTo(CellCenter(7), CellCenter(7)).Extended(scan::F4);
  script.Extended(scan::Down);  // colour 2
  script.MoveTo(CellCenter(2), CellCenter(2)).Extended(scan::F3);
  script.MoveTo(CellCenter(8), CellCenter(8)).Extended(scan::F3);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *run.state;
  EXPECT_EQ(s.PictureGrid[3][4], 1);
  EXPECT_EQ(s.PictureGrid[7][7], 1);
  EXPECT_EQ(s.PictureGrid[2][2], 2);
  EXPECT_EQ(s.PictureGrid[8][5], 2);
  EXPECT_EQ(s.PictureGrid[5][5], 1);  // inside the ring
  EXPECT_EQ(s.CurrentColor, 2);
  EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(run.screen(), s), 0);
  const TextMask status = CellStatusMask(8, 8, 2);
  EXPECT_EQ(TextMismatches(run.screen(), status, {908, 416, 950, 431}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(run.screen(), status, {968, 416, 1010, 431}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(run.screen(), status, {908, 446, 950, 461}, 2, 0), 0);
}

}  // namespace
