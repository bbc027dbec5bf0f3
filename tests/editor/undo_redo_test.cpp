// Undo and redo: the history on its own, and Ctrl+Z / Ctrl+Y in whole editor runs, whose
// screens are compared with the screens of runs that stopped at the state undone to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/clipboard_file.h"
#include "editor/picture_history.h"
#include "editor/undo_redo.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;
using zed::editor::PictureHistory;
using zed::editor::StepKind;

constexpr char kUndo = 26, kRedo = 25;

// --- The history on its own ----------------------------------------------------------------

// Every cell of the grid, inside the picture or not.
bool SameCells(const zed::editor::EditorState& a, const zed::editor::EditorState& b) {
  return a.PictureGrid == b.PictureGrid;
}

// One change of one cell kept as a step.
void PaintStep(zed::editor::EditorState& s, int x, int y, std::uint8_t color) {
  s.History.Open(s, StepKind::Cells);
  s.PictureGrid[x][y] = color;
  s.History.Close(s);
}

TEST(PictureHistory, KeepsOnlyChangesAndWalksBothWays) {
  auto s = StateOfSize(40, 40);
  FillPattern(*s);
  const auto start = std::make_unique<zed::editor::EditorState>();
  start->PictureGrid = s->PictureGrid;

  s->History.Open(*s, StepKind::Cells);
  s->History.Close(*s);  // nothing changed: no step
  s->History.Open(*s, StepKind::WholePicture);
  s->History.Close(*s);
  EXPECT_EQ(s->History.UndoCount(), 0u);

  PaintStep(*s, 3, 4, 0);
  s->History.Open(*s, StepKind::Cells);
  for (int x = 1; x <= 40; ++x) s->PictureGrid[x][7] = 9;  // a row at once, one step
  s->History.Close(*s);
  const auto end = std::make_unique<zed::editor::EditorState>();
  end->PictureGrid = s->PictureGrid;
  EXPECT_EQ(s->History.UndoCount(), 2u);

  ASSERT_TRUE(s->History.Undo(*s));
  EXPECT_EQ(s->PictureGrid[1][7], start->PictureGrid[1][7]);
  EXPECT_EQ(s->PictureGrid[3][4], 0);
  ASSERT_TRUE(s->History.Undo(*s));
  EXPECT_TRUE(SameCells(*s, *start));
  EXPECT_FALSE(s->History.Undo(*s));
  EXPECT_TRUE(SameCells(*s, *start));
  EXPECT_EQ(s->History.RedoCount(), 2u);

  ASSERT_TRUE(s->History.Redo(*s));
  ASSERT_TRUE(s->History.Redo(*s));
  EXPECT_FALSE(s->History.Redo(*s));
  EXPECT_TRUE(SameCells(*s, *end));
}

TEST(PictureHistory, ANewStepAfterUndoingDropsTheRedoSteps) {
  auto s = StateOfSize(10, 10);
  PaintStep(*s, 1, 1, 5);
  PaintStep(*s, 2, 2, 6);
  s->History.Undo(*s);
  s->History.Undo(*s);
  PaintStep(*s, 3, 3, 7);
  EXPECT_EQ(s->History.RedoCount(), 0u);
  EXPECT_FALSE(s->History.Redo(*s));
  EXPECT_EQ(s->PictureGrid[1][1], 0);
  EXPECT_EQ(s->PictureGrid[2][2], 0);
  EXPECT_EQ(s->PictureGrid[3][3], 7);
}

TEST(PictureHistory, AWholePictureStepPutsBackSizeNameAndZoom) {
  auto s = StateOfSize(30, 20);
  FillPattern(*s);
  s->FileName = "OLD.ZED";
  s->PreviewScale = 3;
  const auto before = std::make_unique<zed::editor::EditorState>();
  before->PictureGrid = s->PictureGrid;

  s->History.Open(*s, StepKind::WholePicture, {1, 2, 3});
  s->PictureGrid = {};
  s->PicWidth = 100;
  s->PicHeight = 5;
  s->FileName.clear();
  zed::editor::RecomputeGeometry(*s);
  s->History.Close(*s, {4, 5});

  const auto undone = s->History.Undo(*s);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->kind, StepKind::WholePicture);
  EXPECT_EQ(undone->snapshot->boxPixels, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(SameCells(*s, *before));
  EXPECT_EQ(s->PicWidth, 30);
  EXPECT_EQ(s->PicHeight, 20);
  EXPECT_EQ(s->FileName, "OLD.ZED");
  EXPECT_EQ(s->CellSize, 25);  // the geometry of 30 x 20 again
  EXPECT_EQ(s->PreviewMaxScale, 8);
  EXPECT_EQ(s->PreviewScale, 3);

  const auto redone = s->History.Redo(*s);
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->snapshot->boxPixels, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_EQ(s->PicWidth, 100);
  EXPECT_EQ(s->PreviewScale, 2);
  EXPECT_EQ(s->PictureGrid[1][1], 0);
  EXPECT_TRUE(s->FileName.empty());
}

TEST(PictureHistory, AResizeKeepsOneGridForBothSides) {
  auto s = StateOfSize(40, 40);
  s->History.Open(*s, StepKind::WholePicture);
  s->PicWidth = 10;
  s->History.Close(*s);
  EXPECT_EQ(s->History.UndoCount(), 1u);
  EXPECT_LT(s->History.MemoryBytes(), 2 * sizeof(zed::picture::CellGrid));
}

TEST(PictureHistory, DropsTheOldestBeyondAThousandSteps) {
  auto s = StateOfSize(40, 40);
  // Step i paints cell (1 + i % 40, 1 + i / 40) in colour 1: 1,001 cells, no two alike.
  for (int i = 0; i <= 1000; ++i) PaintStep(*s, 1 + i % 40, 1 + i / 40, 1);
  EXPECT_EQ(s->History.UndoCount(), 1000u);
  EXPECT_EQ(s->History.DroppedCount(), 1u);
  while (s->History.Undo(*s)) {
  }
  // The first step can no longer be taken back; every later one was.
  EXPECT_EQ(s->PictureGrid[1][1], 1);
  EXPECT_EQ(s->PictureGrid[2][1], 0);
  EXPECT_EQ(s->PictureGrid[1 + 1000 % 40][1 + 1000 / 40], 0);
}

TEST(PictureHistory, DropsTheOldestBeyondSixteenMegabytes) {
  auto s = StateOfSize(240, 240);
  // Whole pictures, each different, until far more than 16 MB have gone through.
  for (int i = 0; i < 400; ++i) {
    s->History.Open(*s, StepKind::WholePicture);
    for (int x = 1; x <= 240; ++x)
      for (int y = 1; y <= 240; ++y) s->PictureGrid[x][y] = static_cast<std::uint8_t>(i + x + y);
    s->History.Close(*s);
  }
  EXPECT_LE(s->History.MemoryBytes(), PictureHistory::kMaxBytes);
  EXPECT_GT(s->History.MemoryBytes(), PictureHistory::kMaxBytes - 4 * sizeof(zed::picture::CellGrid));
  EXPECT_GT(s->History.DroppedCount(), 0u);
  EXPECT_EQ(s->History.UndoCount() + s->History.DroppedCount(), 400u);
  // The newest steps are the ones kept.
  const std::size_t kept = s->History.UndoCount();
  while (s->History.Undo(*s)) {
  }
  EXPECT_EQ(s->PictureGrid[1][1], static_cast<std::uint8_t>(400 - kept - 1 + 2));
}

// A whole 240 x 240 picture, different from the one before: every such step takes the same.
void WholePictureStep(zed::editor::EditorState& s, int pattern) {
  s.History.Open(s, StepKind::WholePicture);
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) s.PictureGrid[x][y] = static_cast<std::uint8_t>(pattern + x + y);
  s.History.Close(s);
}

TEST(PictureHistory, UndoingThenANewStepNearTheLimitCountsOnlyTheStepsKept) {
  auto one = StateOfSize(240, 240);
  WholePictureStep(*one, 0);
  const std::size_t step = one->History.MemoryBytes();
  ASSERT_GT(step, sizeof(zed::picture::CellGrid));

  auto s = StateOfSize(240, 240);
  const std::size_t fits = PictureHistory::kMaxBytes / step;
  for (std::size_t i = 0; i < fits; ++i) WholePictureStep(*s, static_cast<int>(i));
  ASSERT_EQ(s->History.DroppedCount(), 0u);
  ASSERT_EQ(s->History.MemoryBytes(), fits * step);

  // Three steps undone and one new: the three can no longer be redone and take nothing, so the
  // new one fits without dropping the oldest.
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(s->History.Undo(*s));
  WholePictureStep(*s, static_cast<int>(fits) + 100);
  EXPECT_EQ(s->History.RedoCount(), 0u);
  EXPECT_EQ(s->History.UndoCount(), fits - 2);
  EXPECT_EQ(s->History.MemoryBytes(), (fits - 2) * step);
  EXPECT_EQ(s->History.DroppedCount(), 0u);

  // Filled up again, the limit is where it was: the step beyond it drops the oldest one.
  WholePictureStep(*s, 1);
  WholePictureStep(*s, 2);
  EXPECT_EQ(s->History.DroppedCount(), 0u);
  WholePictureStep(*s, 3);
  EXPECT_EQ(s->History.DroppedCount(), 1u);
  EXPECT_EQ(s->History.MemoryBytes(), fits * step);
}

// --- Ctrl+Z and Ctrl+Y in the editor ----------------------------------------------------------

std::string PictureFile(int w, int h, int seed) {
  return testing_support::PictureFile(w, h, testing_support::PatternCells(w, h, seed));
}

pc::InputScript& ToCell(pc::InputScript& s, int column, int row) {
  return s.MoveTo(CellCenter(column), CellCenter(row));
}

// Something the user does, appended to a script.
using Action = std::function<void(pc::InputScript&)>;

// What every run starts with: FIRST.ZED (30 x 20) loaded from the command line, the preview
// zoomed out, colour 3, and a few painted cells. The preview zoom and the cells outside the
// picture are things a whole-picture step must bring back too.
void Prefix(pc::InputScript& s) {
  s.Key('-').Extended(scan::Down).Extended(scan::Down);
  ToCell(s, 2, 5).Click(1);
  ToCell(s, 7, 7).Click(1);
  ToCell(s, 9, 2).Click(2);
}

// Where the mouse ends in every run: inside the picture at every size the steps give it.
void Park(pc::InputScript& s) { ToCell(s, 3, 3); }

class UndoRedo : public testing_support::ScratchDirTest {
 protected:
  UndoRedo() {
    Put("FIRST.ZED", PictureFile(30, 20, 0));
    Put("SECOND.ZED", PictureFile(50, 45, 99));
    // A 4 x 3 block with transparent cells.
    Put(std::string(zed::editor::ClipboardFile),
        "ZEDcells 256 colors picture, ver 2.1\r\n4\r\n3\r\n" +
            std::string("\x50\x51\x00\x52\x53\x00\x54\x55\x56\x57\x58\x00", 12));
  }

  EditorRun& Editor(const pc::InputScript& script) {
    runs_.push_back(std::make_unique<EditorRun>(script));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = {"FIRST.ZED"};
    run.Run(RunEnd::ScriptUsedUp);
    return run;
  }

  // The prefix, `actions`, the mouse parked, then `tail` typed.
  EditorRun& EditorAfter(const std::vector<Action>& actions, const std::string& tail = "") {
    pc::InputScript script;
    Prefix(script);
    for (const Action& a : actions) a(script);
    Park(script);
    script.Type(tail);
    return Editor(script);
  }

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

// What the user sees and the program holds, compared between two runs.
void ExpectSameState(const EditorRun& got, const EditorRun& want, const std::string& what) {
  const zed::editor::EditorState& g = *got.state;
  const zed::editor::EditorState& w = *want.state;
  EXPECT_TRUE(g.PictureGrid == w.PictureGrid) << what << ": the cells (inside the picture or not)";
  EXPECT_EQ(g.PicWidth, w.PicWidth) << what;
  EXPECT_EQ(g.PicHeight, w.PicHeight) << what;
  EXPECT_EQ(g.FileName, w.FileName) << what;
  EXPECT_EQ(g.CursorX, w.CursorX) << what;
  EXPECT_EQ(g.CursorY, w.CursorY) << what;
  EXPECT_EQ(g.PreviewScale, w.PreviewScale) << what;
  EXPECT_EQ(CountDifferences(got.screen(), want.screen()), 0) << what << ": the screen";
}

Action Stroke(std::uint8_t button) {
  return [button](pc::InputScript& s) {
    ToCell(s, 2, 2).Press(button);
    ToCell(s, 3, 2);
    ToCell(s, 4, 3);
    ToCell(s, 5, 4);
    ToCell(s, 6, 4);
    ToCell(s, 7, 6);
    s.Release(button);
  };
}

Action Rectangle(std::uint8_t key) {
  return [key](pc::InputScript& s) {
    ToCell(s, 2, 3).Extended(key);
    ToCell(s, 8, 9).Extended(key);
  };
}

Action At(int column, int row, std::uint8_t key) {
  return [=](pc::InputScript& s) { ToCell(s, column, row).Extended(key); };
}

Action Typed(const std::string& keys) {
  return [keys](pc::InputScript& s) { s.Type(keys); };
}

TEST_F(UndoRedo, EveryKindOfStepIsUndoneAndRedoneAsTheScreenShowedIt) {
  struct Case { const char* what; Action step; };
  const Case cases[] = {
      {"a stroke with the left button across six cells", Stroke(1)},
      {"a stroke with the right button", Stroke(2)},
      {"F2 ReChangeCol", At(4, 5, scan::F2)},
      {"F3 Line & Bar", Rectangle(scan::F3)},
      {"F4 Fill Bar", Rectangle(scan::F4)},
      {"F5 Paste", At(28, 19, scan::F5)},
      {"F6 Paste 90", At(5, 5, scan::F6)},
      {"F7 Paste 180", At(5, 5, scan::F7)},
      {"F8 Paste 270", At(5, 5, scan::F8)},
      {"Format wider and lower", Typed("f\b\b45\r\b\b12\r")},
      {"New", Typed("n")},
      {"Load As", Typed("lsecond\r")},
  };
  for (const Case& c : cases) {
    EditorRun& before = EditorAfter({});
    EditorRun& after = EditorAfter({c.step});
    ASSERT_FALSE(after.state->PictureGrid == before.state->PictureGrid &&
                 after.state->PicWidth == before.state->PicWidth)
        << c.what << " changed nothing: the case shows nothing";
    EditorRun& undone = EditorAfter({c.step}, {kUndo});
    ExpectSameState(undone, before, std::string(c.what) + ", undone");
    EXPECT_EQ(undone.state->History.RedoCount(), 1u) << c.what;
    EditorRun& redone = EditorAfter({c.step}, {kUndo, kRedo});
    ExpectSameState(redone, after, std::string(c.what) + ", redone");
    EXPECT_EQ(redone.host.tones(), after.host.tones()) << c.what;
  }
}

// The prefix without its clicks: the picture every run starts from, before any step.
pc::InputScript StartPicture() {
  pc::InputScript s;
  s.Key('-').Extended(scan::Down).Extended(scan::Down);
  Park(s);
  return s;
}

TEST_F(UndoRedo, WithNothingToUndoOrRedoNothingHappens) {
  EditorRun& before = EditorAfter({});
  EditorRun& pressed = EditorAfter({}, {kRedo, kRedo});
  ExpectSameState(pressed, before, "Ctrl+Y with nothing undone");
  const std::size_t total = pressed.host.stepsDelivered();
  for (std::size_t step : {total - 1, total})
    EXPECT_TRUE(pressed.host.DrawnAfterStep(step).Empty()) << "Ctrl+Y drew something";

  // The prefix's three clicks are its steps; once they are undone, Ctrl+Z does nothing more.
  EditorRun& start = Editor(StartPicture());
  EditorRun& emptied = EditorAfter({}, {kUndo, kUndo, kUndo, kUndo, kUndo});
  ExpectSameState(emptied, start, "everything undone, and Ctrl+Z twice more");
  EXPECT_EQ(emptied.state->History.UndoCount(), 0u);
  EXPECT_EQ(emptied.state->History.RedoCount(), 3u);
  EXPECT_TRUE(emptied.host.tones().empty());
  const std::size_t last = emptied.host.stepsDelivered();
  EXPECT_TRUE(emptied.host.DrawnAfterStep(last).Empty()) << "Ctrl+Z with nothing to undo drew";
  EXPECT_TRUE(emptied.host.DrawnAfterStep(last - 1).Empty()) << "Ctrl+Z with nothing to undo drew";
}

TEST_F(UndoRedo, UndoingEverythingGivesTheStartPictureAndRedoingEverythingTheLast) {
  const std::vector<Action> session = {
      Stroke(1),         Typed("f\b\b45\r\b\b12\r"), At(4, 5, scan::F2), Rectangle(scan::F4),
      Typed("lsecond\r"), Stroke(2),                   At(20, 3, scan::F6), Typed("n"),
      Rectangle(scan::F3), Typed("f\b\b8\r\b9\r"),  Stroke(1),
  };
  EditorRun& start = Editor(StartPicture());
  EditorRun& last = EditorAfter(session);
  const std::size_t steps = last.state->History.UndoCount();
  EXPECT_EQ(steps, 3 + session.size());  // the prefix's clicks, then one step per action

  EditorRun& undone = EditorAfter(session, std::string(steps, kUndo));
  ExpectSameState(undone, start, "the whole session undone");
  EditorRun& redone = EditorAfter(session, std::string(steps, kUndo) + std::string(steps, kRedo));
  ExpectSameState(redone, last, "the whole session undone and redone");
}

TEST_F(UndoRedo, AChangeAfterUndoingDropsWhatCouldHaveBeenRedone) {
  EditorRun& before = EditorAfter({Stroke(1)});
  const Action secondStroke = [](pc::InputScript& s) {
    ToCell(s, 10, 10).Click(1);
    ToCell(s, 11, 10).Click(1);
  };
  // Stroke, undo, another stroke: Ctrl+Y has nothing to bring back, the first stroke stays
  // undone.
  EditorRun& withRedo = EditorAfter({Stroke(1), Typed({kUndo}), secondStroke}, {kRedo});
  EXPECT_EQ(withRedo.state->History.RedoCount(), 0u);
  EditorRun& want = EditorAfter({secondStroke});
  ExpectSameState(withRedo, want, "a stroke undone, another made, Ctrl+Y");
  EXPECT_FALSE(withRedo.state->PictureGrid == before.state->PictureGrid);
}

TEST_F(UndoRedo, SavingIsNoStepAndKeepsTheHistory) {
  EditorRun& run = EditorAfter({Stroke(1), Typed("ssaved\r")}, {kUndo});
  const std::string saved = Get("SAVED.ZED");
  EditorRun& stroked = EditorAfter({Stroke(1)});
  EditorRun& before = EditorAfter({});
  EXPECT_TRUE(run.state->PictureGrid == before.state->PictureGrid) << "the stroke is undone";
  EXPECT_EQ(run.state->FileName, "SAVED.ZED");
  EXPECT_EQ(run.state->History.RedoCount(), 1u);
  EXPECT_EQ(run.state->History.UndoCount(), 3u);  // the prefix's clicks
  // What was saved is the stroked picture.
  std::string cells;
  for (int y = 1; y <= 20; ++y)
    for (int x = 1; x <= 30; ++x) cells += static_cast<char>(stroked.state->PictureGrid[x][y]);
  ASSERT_GE(saved.size(), cells.size());
  EXPECT_EQ(saved.substr(saved.size() - cells.size()), cells);
}

TEST_F(UndoRedo, AfterASizeIsUndoneTheCursorAndTheMouseRangeFollowIt) {
  // 30 x 20 made 45 x 30, the mouse taken to cell 40, 28, then Ctrl+Z: the driver's position is
  // pulled into the smaller range, and the cursor stands on the cell under it, 30, 20 — the
  // screen of a run that never left 30 x 20 with the mouse there.
  pc::InputScript enlarged;
  Prefix(enlarged);
  enlarged.Type("f\b\b45\r\b\b30\r");
  ToCell(enlarged, 40, 28).Key(kUndo);
  EditorRun& clamped = Editor(enlarged);
  pc::InputScript stayed;
  Prefix(stayed);
  ToCell(stayed, 30, 20);
  EditorRun& want = Editor(stayed);
  ExpectSameState(clamped, want, "the cursor after undoing an enlargement");
  EXPECT_EQ(clamped.state->CursorX, 30);
  EXPECT_EQ(clamped.state->CursorY, 20);

  // 30 x 20 made 10 x 10 and back by Ctrl+Z: the mouse reaches column 30 and row 20 again, and
  // no further.
  pc::InputScript again;
  Prefix(again);
  Typed("f\b\b10\r\b\b10\r")(again);
  again.Key(kUndo).MoveBy(1000, 1000);
  EditorRun& range = Editor(again);
  EXPECT_EQ(range.state->CursorX, 30);
  EXPECT_EQ(range.state->CursorY, 20);
  EXPECT_EQ(EditAreaMismatches(range.screen(), *range.state, /*withCursor=*/true), 0);
}

TEST_F(UndoRedo, AKeyDuringAStrokeEndsTheStrokeThere) {
  // The button held across three cells, Ctrl+Z while it is still down: the stroke so far is
  // undone; the held button then paints the cell under it again, as a stroke of its own.
  const Action heldUndo = [](pc::InputScript& s) {
    ToCell(s, 12, 12).Press(1);
    ToCell(s, 13, 12);
    ToCell(s, 14, 12);
    s.Key(kUndo);
    ToCell(s, 14, 12);
    s.Release(1);
  };
  EditorRun& held = EditorAfter({heldUndo});
  EditorRun& before = EditorAfter({});
  const zed::editor::EditorState& s = *held.state;
  EXPECT_EQ(s.PictureGrid[12][12], before.state->PictureGrid[12][12]);
  EXPECT_EQ(s.PictureGrid[13][12], before.state->PictureGrid[13][12]);
  EXPECT_EQ(s.PictureGrid[14][12], 3);
  EXPECT_EQ(s.History.UndoCount(), 4u);  // the prefix's clicks and the repainted cell
  EXPECT_EQ(s.History.RedoCount(), 0u);  // the new stroke dropped the undone one

  // PgDn while the button is down: the stroke in colour 3 and the one in colour 27 after it are
  // two steps, and two Ctrl+Z take both back.
  const Action heldColorChange = [](pc::InputScript& s) {
    ToCell(s, 12, 12).Press(1);
    ToCell(s, 13, 12);
    s.Extended(scan::PgDn);
    ToCell(s, 14, 12);
    s.Release(1);
  };
  EditorRun& twoStrokes = EditorAfter({heldColorChange});
  EXPECT_EQ(twoStrokes.state->PictureGrid[13][12], 3);
  EXPECT_EQ(twoStrokes.state->PictureGrid[14][12], 27);
  EXPECT_EQ(twoStrokes.state->History.UndoCount(), 5u);
  EditorRun& undone = EditorAfter({heldColorChange}, {kUndo, kUndo});
  for (int x = 12; x <= 14; ++x)
    EXPECT_EQ(undone.state->PictureGrid[x][12], before.state->PictureGrid[x][12]) << x;
  EXPECT_EQ(undone.state->History.UndoCount(), 3u);
}

}  // namespace
