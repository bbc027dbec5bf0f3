/*
 * Checks the keys that step the colour, the mouse and the preview scale, and those that pick up or
 * replace a colour. Edge cases call the editor function directly on an EditorState inside a Rig;
 * key bindings and their interplay go through a whole EditorRun fed by an InputScript. Results are
 * read from the state and from the simulated screen or mouse, so a value changed without its
 * visible effect fails too.
 */
#include "editor/color_view_keys.h"

#include <gtest/gtest.h>

#include "editor/rendering.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;
using testing_support::Rig;

TEST(StepColor, WrapsModulo256AndMovesTheMarkers) {
  struct Case { int from, step, to; };
  // The colour is one byte and wraps both ways: 250 + 24 = 274 comes out as 18, and 10 - 24 = -14
  // as 242.
  const Case cases[] = {{255, 1, 0}, {0, -1, 255}, {250, 24, 18}, {10, -24, 242}, {1, 1, 2}, {100, -24, 76}};
  for (const Case& c : cases) {
    auto s = StateOfSize(40, 40);
    s->CurrentColor = static_cast<std::uint8_t>(c.from);
    Rig rig;
    InGraphics(rig, [&] {
      // Puts the old colour's markers on the screen first; a step that drew the new ones without
      // erasing these would then leave mismatches.
      zed::editor::ShowColorStatus(*s);
      zed::editor::StepColor(*s, c.step);
    });
    EXPECT_EQ(s->CurrentColor, c.to) << c.from << " + " << c.step;
    EXPECT_EQ(MarkerMismatches(rig.machine.screen(), c.to), 0) << c.from << " + " << c.step;
    EXPECT_EQ(CountNot(rig.machine.screen(), 967, 474, 1019, 493, static_cast<std::uint8_t>(c.to)), 0);
  }
}

TEST(StepColor, TheArrowAndPageKeysStepByOneAndTwentyFour) {
  // A fresh editor starts with colour 1, so Up twice goes 1, 0, 255 and PgUp gives 1 - 24 + 256 =
  // 233. The last case runs 233, 1, 2, 1: opposite keys cancel even across the wrap.
  const std::pair<std::vector<std::uint8_t>, int> cases[] = {
      {{scan::Down}, 2},
      {{scan::Up}, 0},
      {{scan::Up, scan::Up}, 255},
      {{scan::PgDn}, 25},
      {{scan::PgUp}, 233},
      {{scan::PgUp, scan::PgDn, scan::Down, scan::Up}, 1},
  };
  for (const auto& [keys, want] : cases) {
    pc::InputScript script;
    for (std::uint8_t k : keys) script.Extended(k);
    EditorRun run(script);
    run.Run(editor_test::RunEnd::ScriptUsedUp);
    EXPECT_EQ(run.state->CurrentColor, want);
    EXPECT_EQ(MarkerMismatches(run.screen(), want), 0) << want;
    const TextMask number = MaskOf({{907, 470, std::to_string(want)}}, pc::GothicFont, 3);
    EXPECT_EQ(TextMismatches(run.screen(), number, {908, 476, 950, 491}, 2, 0), 0) << want;
  }
}

TEST(ChangeMouseStep, StaysWithinTwoAndTheSmallerPictureSide) {
  struct Case { int w, h, from, delta, to; };
  // The upper limit refuses a step up but does not pull the value down: for a 5 x 40 picture 10
  // already exceeds the smaller side, so +1 changes nothing while -1 gives 9, not 5.
  const Case cases[] = {
      {40, 40, 10, -1, 9},  {40, 40, 3, -1, 2},   {40, 40, 2, -1, 2},   // never below 2
      {40, 40, 10, +1, 11}, {40, 40, 39, +1, 40}, {40, 40, 40, +1, 40},
      {40, 10, 9, +1, 10},  {40, 10, 10, +1, 10},                       // 40 x 10: at most 10
      {5, 40, 10, +1, 10},  {5, 40, 10, -1, 9},                         // smaller than the step
  };
  for (const Case& c : cases) {
    auto s = StateOfSize(c.w, c.h);
    s->MouseStep = static_cast<std::uint8_t>(c.from);
    Rig rig;
    InGraphics(rig, [&] {
      pc::Registers regs;
      regs.AX = 7, regs.CX = 1, regs.DX = 5;  // a range to see whether a new one was set
      pc::Int33(regs);
      zed::editor::ChangeMouseStep(*s, c.delta);
    });
    const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h) + " from " +
                             std::to_string(c.from) + " by " + std::to_string(c.delta);
    EXPECT_EQ(s->MouseStep, c.to) << what;
    // A refused step must leave the planted maximum of 5. An accepted one sets step times width
    // less 1: 9 x 40 - 1 = 359 in the first case, 9 x 5 - 1 = 44 in the last.
    const int wantMaxX = c.to == c.from ? 5 : c.to * c.w - 1;
    EXPECT_EQ(rig.machine.mouse().maxX(), wantMaxX) << what;
  }
}

TEST(ChangeMouseStep, TheCursorFollowsTheMouseWithTheNewStep) {
  pc::InputScript script;
  script.MoveTo(395, 395);  // cell 40, 40
  // Each Right takes 1 off the starting step of 10, so eight presses reach 2 and the last two are
  // refused.
  for (int i = 0; i < 10; ++i) script.Extended(scan::Right);
  script.MoveBy(-3, 0).MoveBy(-2, 0);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_EQ(run.state->MouseStep, 2);
  EXPECT_EQ(run.machine.mouse().maxX(), 79);
  EXPECT_EQ(run.machine.mouse().x(), 74);  // held at 79 by the new range, then 5 to the left
  // Cells count from 1, so x 74 at step 2 lies in cell 74 / 2 + 1 = 38.
  EXPECT_EQ(run.state->CursorX, 38);
  EXPECT_EQ(run.state->CursorY, 40);
}

TEST(ZoomPreview, StaysBetweenOneAndTheLargestScaleAndRedrawsOnlyOnAChange) {
  struct Case { int from, delta, to; };
  const Case cases[] = {{6, +1, 6}, {6, -1, 5}, {5, +1, 6}, {2, -1, 1}, {1, -1, 1}};
  for (const Case& c : cases) {
    auto s = StateOfSize(40, 40);
    FillPattern(*s);
    s->PreviewScale = static_cast<std::uint8_t>(c.from);
    bool drewSomething = false;
    Rig rig;
    InGraphics(rig, [&] {
      pc::Current().screen().TakeDrawn();
      zed::editor::ZoomPreview(*s, c.delta);
      drewSomething = !pc::Current().screen().Drawn().Empty();
    });
    EXPECT_EQ(s->PreviewScale, c.to) << c.from << " by " << c.delta;
    EXPECT_EQ(drewSomething, c.to != c.from) << c.from << " by " << c.delta;
    // The test does not draw the preview itself, so after a refused step there is no picture on
    // the screen to compare.
    if (c.to != c.from) {
      EXPECT_EQ(PreviewMismatches(rig.machine.screen(), *s), 0);
    }
  }
}

TEST(ZoomPreview, AtScaleFiveThePictureShrinksTowardsTheTopLeft) {
  pc::InputScript script;
  script.MoveTo(395, 395).Click(1);  // cell 40, 40 in colour 1
  script.Key('-');
  // From the starting scale of 6, five of the seven minus keys reach 1 and the other two must
  // leave it there; four plus keys then give 5.
  for (int i = 0; i < 6; ++i) script.Key('-');  // down to 1, and once more at 1
  for (int i = 0; i < 4; ++i) script.Key('+');  // up to 5
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_EQ(run.state->PreviewScale, 5);
  const pc::Screen& screen = run.screen();
  EXPECT_EQ(PreviewMismatches(screen, *run.state), 0);
  // The preview starts at 783, 161, so at scale 5 cell 40 begins 39 x 5 = 195 pixels further on,
  // at 978, 356.
  EXPECT_EQ(CountNot(screen, 978, 356, 982, 360, 1), 0);  // the last cell
  // At scale 6 the picture was 240 pixels wide and high; the 40 on the right and at the bottom
  // that scale 5 no longer covers must be cleared.
  EXPECT_EQ(CountNot(screen, 983, 161, 1023, 401, 0), 0);
  EXPECT_EQ(CountNot(screen, 783, 361, 1023, 401, 0), 0);
}

TEST(GetColor, TakesTheCursorCellsColourEvenZero) {
  pc::InputScript script;
  script.MoveTo(CellCenter(3), CellCenter(3)).Click(1);           // cell 3, 3 in colour 1
  script.Extended(scan::Down).Extended(scan::Down);               // colour 3
  script.Extended(scan::F1);                                      // back to 1
  EditorRun first(script);
  first.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_EQ(first.state->CurrentColor, 1);
  EXPECT_EQ(MarkerMismatches(first.screen(), 1), 0);

  // The second editor starts afresh, replays the whole script and then goes on to cell 4, 4. F1
  // must take over its 0 instead of keeping the 1 picked up before.
  script.MoveTo(CellCenter(4), CellCenter(4)).Extended(scan::F1);  // a blank cell
  EditorRun second(script);
  second.Run(editor_test::RunEnd::ScriptUsedUp);
  EXPECT_EQ(second.state->CurrentColor, 0);
  EXPECT_EQ(MarkerMismatches(second.screen(), 0), 0);
}

TEST(ReChangeCol, GivesEveryCellOfTheCursorCellsColourTheCurrentColour) {
  pc::InputScript script;
  for (auto [x, y] : {std::pair{2, 2}, {5, 7}, {40, 40}, {1, 40}})
    script.MoveTo(CellCenter(x), CellCenter(y)).Click(1);
  for (int i = 0; i < 4; ++i) script.Extended(scan::Down);  // colour 5
  script.MoveTo(CellCenter(9), CellCenter(9)).Click(1);     // one cell of colour 5 already
  script.MoveTo(CellCenter(5), CellCenter(7)).Extended(scan::F2);
  EditorRun run(script);
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *run.state;
  int five = 0, other = 0;
  // Counts over the whole 240 x 240 grid, so a stray write outside the 40 x 40 picture shows too.
  // The five are the four recoloured cells and the one painted in colour 5 beforehand.
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) {
      five += s.PictureGrid[x][y] == 5;
      other += s.PictureGrid[x][y] != 5 && s.PictureGrid[x][y] != 0;
    }
  EXPECT_EQ(five, 5);
  EXPECT_EQ(other, 0);
  const pc::Screen& screen = run.screen();
  EXPECT_EQ(EditAreaMismatches(screen, s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(screen, s), 0);
  // The dispatch ends with the cell status showing the cursor cell's new colour.
  EXPECT_EQ(CountNot(screen, 967, 444, 1019, 463, 5), 0);
  const TextMask status = CellStatusMask(5, 7, 5);
  EXPECT_EQ(TextMismatches(screen, status, {908, 446, 950, 461}, 2, 0), 0);
}

TEST(ReChangeCol, LooksOnlyInsideThePictureAndRepaintsEvenWhenNothingChanges) {
  struct Case { int current, cursorColor; bool changes; };
  // The second case recolours 3 to 3: all 100 cells match before the call, so only the drawn
  // rectangle checked below tells that the repaint took place.
  for (const Case& c : {Case{7, 3, true}, Case{3, 3, false}}) {
    auto s = StateOfSize(10, 10);
    for (int x = 1; x <= 240; ++x)
      for (int y = 1; y <= 240; ++y) s->PictureGrid[x][y] = 3;  // one colour everywhere
    s->CurrentColor = static_cast<std::uint8_t>(c.current);
    pc::PixelRect drawn{};
    Rig rig;
    InGraphics(rig, [&] {
      zed::editor::DrawEditArea(*s, zed::editor::EditAreaMode::Whole);
      zed::editor::DrawCursor(*s);
      pc::Current().screen().TakeDrawn();
      zed::editor::ReChangeCol(*s);
      drawn = pc::Current().screen().Drawn();
    });
    int changed = 0;
    for (int x = 1; x <= 10; ++x)
      for (int y = 1; y <= 10; ++y) changed += s->PictureGrid[x][y] == c.current;
    EXPECT_EQ(changed, 100);
    EXPECT_EQ(s->PictureGrid[11][1], 3);
    EXPECT_EQ(s->PictureGrid[1][11], 3);
    // Both views were repainted: from the left grid column (put back as it was, through the
    // stencil) to the preview's right edge.
    EXPECT_EQ(drawn.x1, 0);
    EXPECT_EQ(drawn.y1, 1);
    EXPECT_EQ(drawn.x2, 1023);
    EXPECT_EQ(EditAreaMismatches(rig.machine.screen(), *s, /*withCursor=*/true), 0);
    EXPECT_EQ(PreviewMismatches(rig.machine.screen(), *s), 0);
  }
}

}  // namespace
