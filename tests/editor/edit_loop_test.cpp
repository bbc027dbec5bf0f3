#include <gtest/gtest.h>

#include <pthread.h>

#include "editor/view_geometry.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;

// Mouse position inside cell (column, row) at the start-up MouseStep of 10.
pc::InputScript& MoveToCell(pc::InputScript& s, int column, int row) {
  return s.MoveTo(CellCenter(column), CellCenter(row));
}

TEST(CursorTracking, MovingInsideACellDrawsNothingAndCrossingMovesTheOutline) {
  pc::InputScript script;
  script.MoveTo(5, 5).MoveTo(8, 3).MoveTo(1, 9);  // steps 1-3: all inside cell 1, 1
  script.MoveTo(15, 5);                           // step 4: into cell 2, 1
  script.MoveTo(19, 9);                           // step 5: still cell 2, 1
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  for (std::size_t step : {1u, 2u, 3u, 5u})
    EXPECT_TRUE(run.host.DrawnAfterStep(step).Empty()) << "step " << step;
  // Crossing draws the two outlines (x 0..38 on the top rows) and the status.
  const pc::PixelRect crossed = run.host.DrawnAfterStep(4);
  EXPECT_EQ(crossed.x1, 0);
  EXPECT_EQ(crossed.y1, 0);
  EXPECT_EQ(crossed.x2, 1019);
  EXPECT_LT(crossed.y2, 470);  // the colour status is not redrawn

  const pc::Screen& screen = run.screen();
  EXPECT_EQ(run.state->CursorX, 2);
  EXPECT_EQ(run.state->CursorY, 1);
  EXPECT_EQ(EditAreaMismatches(screen, *run.state, /*withCursor=*/true), 0);
  EXPECT_EQ(screen.Pixel(0, 10), 22);   // the old outline's far edge is grid again
  EXPECT_EQ(screen.Pixel(19, 10), 30);  // the shared edge belongs to the new outline
  const TextMask status = CellStatusMask(2, 1, 0);
  EXPECT_EQ(TextMismatches(screen, status, {908, 416, 950, 431}, 2, 0), 0);
  EXPECT_EQ(TextMismatches(screen, status, {968, 416, 1010, 431}, 2, 0), 0);
}

TEST(CursorTracking, FollowsTheMouseToTheLastCellAndNoFurther) {
  pc::InputScript script;
  script.MoveTo(395, 395).MoveTo(5000, 5000);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_EQ(run.state->CursorX, 40);
  EXPECT_EQ(run.state->CursorY, 40);
  EXPECT_EQ(EditAreaMismatches(run.screen(), *run.state, /*withCursor=*/true), 0);
}

// Painting: the cell, both views and the status, for each button combination.
TEST(Painting, ButtonsPaintTheCursorCellInBothViews) {
  struct Case { const char* what; std::uint8_t first, then; int want; };
  const Case cases[] = {
      {"left", 1, 0, 1},
      {"right over a painted cell", 1, 2, 0},
      {"both over a blank cell", 3, 0, 0},
      {"both over a painted cell", 1, 3, 0},
  };
  for (const Case& c : cases) {
    pc::InputScript script;
    MoveToCell(script, 3, 4).Buttons(c.first).Buttons(0);
    if (c.then != 0) script.Buttons(c.then).Buttons(0);
    script.Key('e');
    EditorRun run(script);
    ASSERT_EQ(run.Run().exitCode, 0);
    const zed::editor::EditorState& s = *run.state;
    EXPECT_EQ(s.PictureGrid[3][4], c.want) << c.what;
    const pc::Screen& screen = run.screen();
    EXPECT_EQ(CountNot(screen, 39, 58, 56, 75, static_cast<std::uint8_t>(c.want)), 0) << c.what;
    EXPECT_EQ(CountNot(screen, 795, 179, 800, 184, static_cast<std::uint8_t>(c.want)), 0) << c.what;
    EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0) << c.what;
    EXPECT_EQ(PreviewMismatches(screen, s), 0) << c.what;
    EXPECT_EQ(CountNot(screen, 967, 444, 1019, 463, static_cast<std::uint8_t>(c.want)), 0) << c.what;
    const TextMask status = CellStatusMask(3, 4, c.want);
    EXPECT_EQ(TextMismatches(screen, status, {908, 446, 950, 461}, 2, 0), 0) << c.what;
    EXPECT_EQ(s.CurrentColor, 1) << c.what;  // painting never changes the current colour
  }
}

TEST(Painting, AHeldButtonRepaintsTheCellEachTurnButTheStatusOnlyWhenItChanged) {
  pc::InputScript script;
  MoveToCell(script, 3, 4);           // 1
  script.Press(1);                    // 2: the cell changes from 0 to 1
  script.MoveBy(0, 0).MoveBy(0, 0);   // 3, 4: held over a cell that already has the colour
  script.Release(1);                  // 5
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const pc::PixelRect inner = zed::editor::EditInterior(*run.state, 3, 4);
  const pc::PixelRect square = zed::editor::PreviewSquare(*run.state, 3, 4);
  const pc::PixelRect changed = run.host.DrawnAfterStep(2);
  EXPECT_EQ(changed.x1, inner.x1);
  EXPECT_GE(changed.y2, 463);  // the status boxes, down to the cell swatch
  for (std::size_t step : {3u, 4u}) {
    const pc::PixelRect held = run.host.DrawnAfterStep(step);
    // Exactly the two bars: the interior in the edit area and the square in the preview.
    EXPECT_EQ(held.x1, inner.x1) << step;
    EXPECT_EQ(held.y1, inner.y1) << step;
    EXPECT_EQ(held.x2, square.x2) << step;
    EXPECT_EQ(held.y2, square.y2) << step;
  }
  EXPECT_TRUE(run.host.DrawnAfterStep(5).Empty());
}

TEST(Painting, AFastMovePaintsOnlyTheCellsThePollsSaw) {
  pc::InputScript script;
  MoveToCell(script, 1, 5).Press(1);
  MoveToCell(script, 10, 5).Release(1);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  for (int x = 1; x <= 10; ++x)
    EXPECT_EQ(run.state->PictureGrid[x][5], (x == 1 || x == 10) ? 1 : 0) << x;
}

// One key from a fresh start, and what it leaves.
struct KeyCase {
  const char* what;
  pc::InputScript keys;
  int previewScale, currentColor, mouseStep;
};

TEST(DispatchKey, CharactersAndScanCodesReachDifferentTests) {
  const KeyCase cases[] = {
      {"- zooms out", pc::InputScript().Key('-'), 5, 1, 10},
      {"_ zooms out", pc::InputScript().Key('_'), 5, 1, 10},
      {"= zooms back in", pc::InputScript().Key('-').Key('='), 6, 1, 10},
      {"+ zooms back in", pc::InputScript().Key('_').Key('+'), 6, 1, 10},
      {"F3 (0, 61) is not =", pc::InputScript().Key('-').Extended(scan::F3), 5, 1, 10},
      {"F4 (0, 62) is not >", pc::InputScript().Key('-').Extended(scan::F4), 5, 1, 10},
      {"Down (0, 80) steps the colour", pc::InputScript().Extended(scan::Down), 6, 2, 10},
      {"P (80 as a character) does not", pc::InputScript().Key('P'), 6, 1, 10},
      {"H (72 as a character) does not", pc::InputScript().Key('H'), 6, 1, 10},
      {"; (59 as a character) is not F1", pc::InputScript().Key(';'), 6, 1, 10},
      {"Right (0, 77) speeds the cursor", pc::InputScript().Extended(scan::Right), 6, 1, 9},
      {"M (77 as a character) does not", pc::InputScript().Key('M'), 6, 1, 10},
  };
  for (const KeyCase& c : cases) {
    EditorRun run(c.keys);
    run.Run(editor_test::RunEnd::ScriptUsedUp);
    EXPECT_EQ(run.state->PreviewScale, c.previewScale) << c.what;
    EXPECT_EQ(run.state->CurrentColor, c.currentColor) << c.what;
    EXPECT_EQ(run.state->MouseStep, c.mouseStep) << c.what;
  }
}

// A key without a command only puts the cursor outline back and refreshes the cell status:
// nothing drawn left of or above the cursor outline, nothing of the colour status.
TEST(DispatchKey, KeysWithoutACommandOnlyRunFinishDispatch) {
  const std::pair<const char*, pc::InputScript> cases[] = {
      {"P", pc::InputScript().Key('P')},
      {"x", pc::InputScript().Key('x')},
      {"Enter", pc::InputScript().Key(13)},
      {"r, untitled", pc::InputScript().Key('r')},
      {"F10", pc::InputScript().Extended(scan::F10)},
      {"Home", pc::InputScript().Extended(scan::Home)},
      {"Delete", pc::InputScript().Extended(scan::Delete)},
  };
  for (const auto& [what, keys] : cases) {
    pc::InputScript script;
    MoveToCell(script, 20, 20);
    for (const pc::InputEvent& e : keys.steps())
      e.character != 0 ? script.Key(static_cast<char>(e.character)) : script.Extended(e.scan);
    EditorRun run(script);
    run.Run(editor_test::RunEnd::ScriptUsedUp);
    const pc::PixelRect drawn = run.host.DrawnAfterStep(2);
    EXPECT_EQ(drawn.x1, 361) << what;  // the outline of cell 20, 20 runs along 361..380
    EXPECT_EQ(drawn.y1, 361) << what;
    EXPECT_EQ(drawn.x2, 1019) << what;
    EXPECT_LT(drawn.y2, 470) << what;
    const zed::editor::EditorState& s = *run.state;
    EXPECT_EQ(s.CurrentColor, 1) << what;
    EXPECT_EQ(s.PreviewScale, 6) << what;
    EXPECT_EQ(s.MouseStep, 10) << what;
    EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0) << what;
  }
}

TEST(DispatchKey, EveryCommandThatGoesOnEndsInFinishDispatch) {
  // The colour step redraws the colour status; then the cursor outline and cell status follow.
  pc::InputScript script;
  MoveToCell(script, 20, 20).Extended(scan::PgDn);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const pc::PixelRect drawn = run.host.DrawnAfterStep(2);
  EXPECT_EQ(drawn.x1, 361);
  EXPECT_EQ(drawn.y1, 361);
  EXPECT_GE(drawn.y2, 765);  // the marker columns
  EXPECT_EQ(run.state->CurrentColor, 25);
}

// Runs `body` on a thread with a small stack; false when it could not be started.
bool OnSmallStack(std::size_t bytes, void (*body)(void*), void* arg) {
  struct Call { void (*body)(void*); void* arg; };
  Call call{body, arg};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, [](void* p) -> void* {
    auto* c = static_cast<Call*>(p);
    c->body(c->arg);
    return nullptr;
  }, &call) == 0;
  pthread_attr_destroy(&attr);
  if (started) pthread_join(thread, nullptr);
  return started;
}

TEST(PictureCycle, ThousandsOfNewPicturesDoNotDeepenTheStack) {
  // A cycle that called the next one would need far more than this stack for 5000 of them.
  struct Outcome { pc::RunResult result; };
  Outcome outcome;
  ASSERT_TRUE(OnSmallStack(64 * 1024, [](void* p) {
    auto* out = static_cast<Outcome*>(p);
    pc::InputScript script;
    for (int i = 0; i < 5000; ++i) script.Key(i % 2 ? 'n' : 'N');
    script.Key('e');
    auto run = std::make_unique<EditorRun>(script);  // the cell grid alone nearly fills this stack
    out->result = run->Run();
  }, &outcome));
  EXPECT_EQ(outcome.result.exitCode, 0);
  EXPECT_FALSE(outcome.result.inputExhausted) << outcome.result.error;
}

}  // namespace
