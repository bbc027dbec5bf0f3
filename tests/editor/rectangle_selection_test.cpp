/*
 * Drives the rectangle selection with scripted mouse moves and keys, then checks the outlines on
 * screen, the anchor and corner in the editor state, and how the selection ends. Tests that need
 * the selection still open let the script run out halfway and inspect what is left standing; the
 * test of the ending keys calls TrackSelection directly on a prepared state, so its return value
 * can be read. Expected outlines are written as left, top, right, bottom and colour, where cell n
 * spans 19 * (n - 1) to 19 * n on either axis.
 */
#include "editor/rectangle_selection.h"

#include <gtest/gtest.h>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/tool_run.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

// At the start-up MouseStep of 10 and the 40 x 40 picture (CellSize 19).
pc::InputScript& MoveToCell(pc::InputScript& s, int column, int row) {
  // Returns the same script, so that a key can be chained after the move.
  return s.MoveTo(CellCenter(column), CellCenter(row));
}

struct Cell { int x, y; };

// Where the editor stands after `script`, which ends in the middle of a selection.
struct MidSelection {
  // The run is built in the initializer list and started in the body, so its screen and state stay
  // available to the test after the input has ended.
  explicit MidSelection(const pc::InputScript& script) : run(script) { result = run.Run(editor_test::RunEnd::ScriptUsedUp); }
  EditorRun run;
  pc::RunResult result;
};

// The second outline of F3 lies one cell further in on each side: 38 + 19 = 57, 57 + 19 = 76, and
// 133 - 19 = 114 for both right and bottom.
TEST(TrackSelection, TheFrameFollowsTheCornerInTheColourOfEachTool) {
  struct Case { const char* what; std::uint8_t key; std::vector<Outline> frames; };
  // Anchor 3, 4 and corner 7, 7: the cells span x 38..133, y 57..133.
  const Case cases[] = {
      {"F3 Line & Bar", scan::F3, {{38, 57, 133, 133, 62}, {57, 76, 114, 114, 62}}},
      {"F4 Fill Bar", scan::F4, {{38, 57, 133, 133, 92}}},
      {"F9 Cut Pichure", scan::F9, {{38, 57, 133, 133, 10}}},
  };
  for (const Case& c : cases) {
    pc::InputScript script;
    MoveToCell(script, 3, 4).Extended(c.key);
    // A detour whose frame reaches down to y 171, below the final 133, so a frame that was not
    // erased would show up as a mismatch.
    MoveToCell(script, 5, 9);
    MoveToCell(script, 7, 7);
    MidSelection mid(script);
    ASSERT_TRUE(mid.result.inputExhausted) << c.what;  // still selecting
    const zed::editor::EditorState& s = *mid.run.state;
    EXPECT_EQ(s.AnchorX, 3) << c.what;
    EXPECT_EQ(s.AnchorY, 4) << c.what;
    EXPECT_EQ(s.CursorX, 7) << c.what;
    EXPECT_EQ(s.CursorY, 7) << c.what;
    // Only the last frame stands: the earlier one and the cursor outline are grid again.
    EXPECT_EQ(EditAreaMismatchesWith(mid.run.screen(), s, c.frames), 0) << c.what;
    // The info panel follows the moving corner.
    const TextMask status = CellStatusMask(7, 7, 0);
    EXPECT_EQ(TextMismatches(mid.run.screen(), status, {908, 416, 950, 431}, 2, 0), 0) << c.what;
    EXPECT_EQ(TextMismatches(mid.run.screen(), status, {968, 416, 1010, 431}, 2, 0), 0) << c.what;
  }
}

// The inner frame encloses the cells strictly inside the selection; one or two cells wide (or
// high), its corners cross or meet.
TEST(TrackSelection, TheInnerFrameOfNarrowSelections) {
  // Each inner frame comes from moving the outer edges in by 19. For the selection one cell wide,
  // x 38..57 becomes 57..38, so the sides fall on the outer frame again and only the horizontal
  // lines at y 76 and 133 are new.
  struct Case { const char* what; Cell corner; std::vector<Outline> frames; };
  const Case cases[] = {
      {"one cell: the inner frame is the frame", {3, 4}, {{38, 57, 57, 76, 62}}},
      {"one wide: across the column at the inner rows' edges",
       {3, 8}, {{38, 57, 57, 152, 62}, {38, 76, 57, 76, 62}, {38, 133, 57, 133, 62}}},
      {"two wide: the middle grid line", {4, 8}, {{38, 57, 76, 152, 62}, {57, 76, 57, 133, 62}}},
      {"two high: the middle grid line", {9, 5}, {{38, 57, 171, 95, 62}, {57, 76, 152, 76, 62}}},
      {"one high", {9, 4}, {{38, 57, 171, 76, 62}, {57, 57, 57, 76, 62}, {152, 57, 152, 76, 62}}},
  };
  for (const Case& c : cases) {
    pc::InputScript script;
    MoveToCell(script, 3, 4).Extended(scan::F3);
    MoveToCell(script, c.corner.x, c.corner.y);
    MidSelection mid(script);
    EXPECT_EQ(EditAreaMismatchesWith(mid.run.screen(), *mid.run.state, c.frames), 0) << c.what;
  }
}

// The numbers beside the script lines are the step numbers passed to DrawnAfterStep, so adding or
// removing a step shifts the ones below.
TEST(TrackSelection, TheFrameStandsAtOnceAndIsRedrawnOnlyWhenTheCornerChangesCell) {
  pc::InputScript script;
  MoveToCell(script, 3, 4);        // 1
  script.Extended(scan::F4);       // 2
  script.MoveBy(3, 2);             // 3: inside cell 3, 4, taken by the selection's first poll
  script.MoveBy(-2, 1);            // 4: still inside
  MoveToCell(script, 6, 6);        // 5: a new corner
  script.MoveBy(-4, 4);            // 6, 7: inside cell 6, 6
  script.MoveBy(2, -1);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  // The first poll replaces the cursor outline by the frame before the mouse leaves the cell.
  const pc::PixelRect first = run.host.DrawnAfterStep(3);
  EXPECT_EQ(first.x1, 38);
  EXPECT_EQ(first.y1, 57);
  // An empty rectangle means that the step drew nothing. Steps 3 and 4 add up to an offset of 1, 3
  // from the centre of the cell, so the corner has not changed.
  for (std::size_t step : {4u, 6u, 7u}) EXPECT_TRUE(run.host.DrawnAfterStep(step).Empty()) << step;
  const pc::PixelRect moved = run.host.DrawnAfterStep(5);
  EXPECT_EQ(moved.x1, 38);
  EXPECT_EQ(moved.y1, 57);
  // A lower bound is enough here: the drawn area has to reach the right edge of the status text,
  // which lies far beyond the frame's own 114.
  EXPECT_GE(moved.x2, 1010);  // the cell status
  EXPECT_EQ(EditAreaMismatchesWith(run.screen(), *run.state, {{38, 57, 114, 114, 92}}), 0);
}

// One coordinate before the anchor is enough to freeze both. With the anchor at 4, 4, a move to 2,
// 9 leaves the corner at 6, 7 although row 9 is below the anchor.
TEST(TrackSelection, TheCornerFreezesLeftOfOrAboveTheAnchorAndResumesAtOnce) {
  // The outline defaults to 92, the frame colour of F4; only the last case expects 30, the cursor
  // outline.
  struct Case { const char* what; std::vector<Cell> moves; Cell corner; std::uint8_t outline = 92; };
  const Case cases[] = {
      {"right and down", {{6, 7}}, {6, 7}},
      {"left of the anchor, even moving down", {{6, 7}, {2, 9}}, {6, 7}},
      {"above the anchor, even moving right", {{6, 7}, {8, 3}}, {6, 7}},
      {"back right of and below it", {{6, 7}, {2, 9}, {8, 3}, {5, 5}}, {5, 5}},
      {"onto the anchor column and row", {{6, 7}, {4, 4}}, {4, 4}},
      {"beyond the last cell", {{6, 7}}, {40, 40}},
      // The first poll already finds the mouse up left: no cell is handled, so the cursor
      // outline still stands where the selection began.
      {"up left of the anchor from the first poll", {{1, 1}}, {4, 4}, 30},
  };
  for (const Case& c : cases) {
    pc::InputScript script;
    MoveToCell(script, 4, 4).Extended(scan::F4);
    for (const Cell& m : c.moves) MoveToCell(script, m.x, m.y);
    // A corner of 40 marks the case that goes on past the picture; the position must then be held
    // at the last cell, 40, 40.
    if (c.corner.x == 40) script.MoveTo(5000, 5000);
    MidSelection mid(script);
    const zed::editor::EditorState& s = *mid.run.state;
    EXPECT_EQ(s.CursorX, c.corner.x) << c.what;
    EXPECT_EQ(s.CursorY, c.corner.y) << c.what;
    // The anchor cell 4, 4 begins at 19 * 3 = 57. A corner at 6, 7 gives a right edge of 114 and a
    // bottom edge of 133.
    const Outline frame{57, 57, 19 * c.corner.x, 19 * c.corner.y, c.outline};
    EXPECT_EQ(EditAreaMismatchesWith(mid.run.screen(), s, {frame}), 0) << c.what;
  }
}

// A key is told apart by character as well as by scan code: '=' and F3 share a number, yet only
// the extended key confirms. LastKey holds that number in both cases.
TEST(TrackSelection, EndsOnlyWithAKeyAndConfirmsOnlyWithItsOwnScanCode) {
  struct Case { const char* what; pc::InputScript keys; bool confirmed; std::uint8_t lastKey; };
  const Case cases[] = {
      {"its own key", pc::InputScript().Extended(scan::F3), true, scan::F3},
      {"Esc", pc::InputScript().Key(27), false, 27},
      {"a plain key", pc::InputScript().Key('x'), false, 'x'},
      {"= has the code of F3 but is a character", pc::InputScript().Key('='), false, '='},
      {"another function key", pc::InputScript().Extended(scan::F4), false, scan::F4},
      {"an arrow key", pc::InputScript().Extended(scan::Down), false, scan::Down},
      {"buttons first, then its own key", pc::InputScript().Press(1).Press(2).Release(3).Extended(scan::F3),
       true, scan::F3},
  };
  for (const Case& c : cases) {
    auto s = StateOfSize(40, 40);
    FillPattern(*s);
    const zed::picture::CellGrid before = s->PictureGrid;
    s->CursorX = 5, s->CursorY = 6;
    pc::InputScript script = ScriptFromCursor(*s);
    // The case's keys are replayed onto a script that starts at this state's cursor, because that
    // position is not known when the table is built.
    for (const pc::InputEvent& e : c.keys.steps()) {
      if (e.kind == pc::InputEvent::Kind::Buttons) {
        script.Buttons(e.buttons);
        // Moving after every button change drags across cells while a button is down, which would
        // alter the grid if the selection let buttons paint.
        MoveToCell(script, 8, 9);
      } else {
        // A character of 0 marks an extended key, which is identified by its scan code instead.
        e.character != 0 ? script.Key(static_cast<char>(e.character)) : script.Extended(e.scan);
      }
    }
    testing_support::Rig rig(script);
    // Starts as the opposite of the expected answer, so the check below fails if the command never
    // stores its result.
    bool confirmed = !c.confirmed;
    const pc::RunResult r =
        RunCommand(rig, *s, [&] { confirmed = zed::editor::TrackSelection(*s, 62, true, scan::F3); });
    // The selection has to return because of the key, not because the script ran out.
    ASSERT_FALSE(r.inputExhausted) << c.what << ": " << r.error;
    EXPECT_EQ(confirmed, c.confirmed) << c.what;
    EXPECT_EQ(s->LastKey, c.lastKey) << c.what;
    EXPECT_TRUE(s->PictureGrid == before) << c.what << ": the buttons painted";
    EXPECT_EQ(s->AnchorX, 5) << c.what;
    EXPECT_EQ(s->AnchorY, 6) << c.what;
  }
}

TEST(TrackSelection, ClosingTheWindowEndsTheProgramLikeTheExitKey) {
  pc::InputScript script;
  MoveToCell(script, 3, 4).Extended(scan::F4);
  MoveToCell(script, 6, 6).CloseWindow();
  EditorRun run(script);
  const pc::RunResult r = run.Run();
  EXPECT_FALSE(r.inputExhausted) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(run.host.inGraphics());
  // The banner before graphics and again after.
  const std::string& console = run.host.console();
  // If the same banner was printed twice, the console text splits into two equal halves. The check
  // for an empty half keeps a console with no output from passing.
  const std::string first = console.substr(0, console.size() / 2);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(console, first + first);
  // These are the cells spanned by anchor 3, 4 and corner 6, 6; closing the window must not
  // confirm the fill.
  for (int x = 3; x <= 6; ++x)
    for (int y = 4; y <= 6; ++y) EXPECT_EQ(run.state->PictureGrid[x][y], 0);
}

}  // namespace
