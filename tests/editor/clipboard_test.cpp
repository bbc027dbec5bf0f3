/*
 * Checks that a cut writes a block of cells to ZEDCELLS.TMP and that a paste puts such a file
 * back, plain, turned or mirrored. Most tests prepare an EditorState, run the one command on a Rig
 * with scripted input, and compare file, cells, screen and tones with values worked out here. The
 * others drive the whole editor by its keys through EditorRun. Tests work in scratch directories
 * of their own, which must become the machine's working directory before the run, as the clipboard
 * is a file there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "editor/cut_to_clipboard.h"
#include "editor/paste_clipboard.h"
#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/tool_run.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace editor_test;
namespace scan = pc::scan;
using zed::editor::PasteMode;

using testing_support::ScratchDirectory;

// 38 bytes with its line end, the 38 in the sizes expected below.
const std::string kHeader = "ZEDcells 256 colors picture, ver 2.1\r\n";

// A column and a row, both counted from 1.
struct Cell { int x, y; };

// The clipboard file a cut of the block anchor..corner of `grid` must write.
std::string ExpectedClipboard(const zed::picture::CellGrid& grid, Cell anchor, Cell corner) {
  // Both corners belong to the block, hence the + 1: 3, 4 to 7, 6 gives "5" and "3". The corner
  // must not lie left of or above the anchor.
  std::string bytes = kHeader + std::to_string(corner.x - anchor.x + 1) + "\r\n" +
                      std::to_string(corner.y - anchor.y + 1) + "\r\n";
  // The file goes row by row, while the grid is indexed by column first.
  for (int y = anchor.y; y <= corner.y; ++y)
    for (int x = anchor.x; x <= corner.x; ++x) bytes += static_cast<char>(grid[x][y]);
  return bytes;
}

// A cut on a prepared picture: the cursor on `anchor`, the mouse moved to `corner`, then `key`.
struct CutRun {
  CutRun(const ScratchDirectory& scratch, int side, Cell anchor, Cell corner, std::uint8_t key = scan::F9) {
    state = StateOfSize(side, side);
    // The pattern goes in first, as it would otherwise cover the special bytes set below.
    FillPattern(*state);
    // The bytes a text reader would stumble over, at the block's first and last cells.
    state->PictureGrid[anchor.x][anchor.y] = 26;
    // The order of these writes decides small blocks: in a single cell this 13 replaces the 26,
    // and in a block of 2 x 1 the 10 of the next line replaces the 13.
    state->PictureGrid[corner.x][corner.y] = 13;
    if (corner.x > anchor.x) state->PictureGrid[anchor.x + 1][anchor.y] = 10;
    // Copied after the last preparation and before the command, so it serves both for the expected
    // file and for checking that a cut changes no cell.
    before = state->PictureGrid;
    state->CursorX = static_cast<std::uint8_t>(anchor.x);
    state->CursorY = static_cast<std::uint8_t>(anchor.y);
    pc::InputScript script = ScriptFromCursor(*state);
    script.MoveTo(CellCenter(corner.x, state->MouseStep), CellCenter(corner.y, state->MouseStep));
    script.Extended(key);
    rig = std::make_unique<testing_support::Rig>(script);
    rig->machine.workingDirectory() = scratch.dir;
    // The command runs inside the constructor, so a test finds the finished result, screen and
    // files as soon as the object exists.
    result = RunCommand(*rig, *state, [&] { confirmed = zed::editor::CutToClipboard(*state); });
  }
  std::unique_ptr<zed::editor::EditorState> state;
  zed::picture::CellGrid before;
  std::unique_ptr<testing_support::Rig> rig;
  pc::RunResult result;
  bool confirmed = false;
};

TEST(CutToClipboard, WritesTheBlockByteForByte) {
  // `size` is written as header, width line, height line and cells. For 5 x 3 that is 38 + 3 + 3 +
  // 15 = 59 bytes; a width of 11 takes a line of 4 bytes, and 240 one of 5.
  struct Case { const char* what; int side; Cell anchor, corner; std::size_t size; };
  const Case cases[] = {
      {"one cell", 40, {7, 9}, {7, 9}, 38 + 3 + 3 + 1},
      {"5 x 3", 40, {3, 4}, {7, 6}, 38 + 3 + 3 + 15},
      {"one row to the last column", 40, {30, 40}, {40, 40}, 38 + 4 + 3 + 11},
      {"the whole 240 x 240 picture", 240, {1, 1}, {240, 240}, 38 + 5 + 5 + 57600},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    CutRun cut(scratch, c.side, c.anchor, c.corner);
    // Running out of input would mean the command was still waiting for a key after the confirming
    // one.
    ASSERT_FALSE(cut.result.inputExhausted) << c.what << ": " << cut.result.error;
    EXPECT_TRUE(cut.confirmed) << c.what;
    const std::string file = scratch.Get("ZEDCELLS.TMP");
    EXPECT_EQ(file.size(), c.size) << c.what;
    // Compared as a plain truth value, so a mismatch does not print up to 57648 binary bytes.
    EXPECT_TRUE(file == ExpectedClipboard(cut.before, c.anchor, c.corner)) << c.what;
    EXPECT_EQ(scratch.List(), std::set<std::string>{"ZEDCELLS.TMP"}) << c.what << ": something left beside it";
    // A copy: the picture keeps its cells, the frame is gone and the grid whole.
    EXPECT_TRUE(cut.state->PictureGrid == cut.before) << c.what;
    EXPECT_EQ(EditAreaMismatches(cut.rig->machine.screen(), *cut.state), 0) << c.what;
    EXPECT_TRUE(cut.rig->host.tones().empty()) << c.what;
  }
}

// Spells out the file by hand, without ExpectedClipboard, so that a mistake shared by that helper
// and the cut would show here.
TEST(CutToClipboard, TheLayoutOfATwoByOneBlock) {
  ScratchDirectory scratch;
  auto s = StateOfSize(40, 40);
  s->PictureGrid[4][6] = 5;
  // Colour 0 is transparent in a paste, but a cut still writes its byte.
  s->PictureGrid[5][6] = 0;
  s->CursorX = 4, s->CursorY = 6;
  pc::InputScript script = ScriptFromCursor(*s);
  script.MoveTo(CellCenter(5), CellCenter(6)).Extended(scan::F9);
  testing_support::Rig rig(script);
  rig.machine.workingDirectory() = scratch.dir;
  RunCommand(rig, *s, [&] { zed::editor::CutToClipboard(*s); });
  // The length 2 is needed: without it the string would end at the zero byte.
  EXPECT_EQ(scratch.Get("ZEDCELLS.TMP"), kHeader + "2\r\n1\r\n" + std::string("\x05\x00", 2));
}

TEST(CutToClipboard, ASecondSmallerCutReplacesTheFirstWhole) {
  ScratchDirectory scratch;
  // This leaves a file of 38 + 4 + 4 + 600 = 646 bytes, while the second cut needs 38 + 3 + 3 + 2
  // = 46. Writing over the start without shortening the file would leave the old tail behind.
  CutRun big(scratch, 40, {1, 1}, {30, 20});
  CutRun small(scratch, 40, {2, 3}, {3, 3});
  EXPECT_EQ(scratch.Get("ZEDCELLS.TMP"), ExpectedClipboard(small.before, {2, 3}, {3, 3}));
}

TEST(CutToClipboard, ACancelledCutLeavesTheClipboardAlone) {
  // Two keys that do not confirm: one that is itself a command, the paste key, and one that
  // changes the colour.
  for (const std::uint8_t key : {std::uint8_t{scan::F5}, std::uint8_t{scan::Down}}) {
    ScratchDirectory scratch;
    scratch.Put("ZEDCELLS.TMP", "an earlier clipboard");
    CutRun cut(scratch, 40, {3, 4}, {7, 6}, key);
    EXPECT_FALSE(cut.confirmed);
    EXPECT_EQ(scratch.Get("ZEDCELLS.TMP"), "an earlier clipboard");
    EXPECT_EQ(scratch.List(), std::set<std::string>{"ZEDCELLS.TMP"});
    EXPECT_TRUE(cut.rig->host.tones().empty());
    EXPECT_EQ(EditAreaMismatches(cut.rig->machine.screen(), *cut.state), 0);
  }
}

TEST(CutToClipboard, AClipboardThatCannotBeWrittenSoundsItsToneAndStaysAsItWas) {
  ScratchDirectory scratch;
  // A directory of the clipboard's name makes writing the file fail, and the file inside keeps the
  // directory from being removed as an empty one.
  std::filesystem::create_directory(scratch.dir / "ZEDCELLS.TMP");
  scratch.Put("ZEDCELLS.TMP/inside", "kept");
  CutRun cut(scratch, 40, {3, 4}, {7, 6});
  // The result tells that the selection was confirmed, not that the file was written; the failure
  // shows in the tone.
  EXPECT_TRUE(cut.confirmed);
  EXPECT_EQ(cut.rig->host.tones(), (std::vector<pc::ToneRecord>{{2000, 200}}));
  EXPECT_TRUE(std::filesystem::is_directory(scratch.dir / "ZEDCELLS.TMP"));
  EXPECT_EQ(scratch.Get("ZEDCELLS.TMP/inside"), "kept");
  EXPECT_EQ(scratch.List(), std::set<std::string>{"ZEDCELLS.TMP"});  // no temporary left behind
  EXPECT_TRUE(cut.state->PictureGrid == cut.before);
  EXPECT_EQ(EditAreaMismatches(cut.rig->machine.screen(), *cut.state), 0);  // the frame is gone
}

TEST(CutToClipboard, ClosingTheWindowDuringTheSelectionWritesNothing) {
  ScratchDirectory scratch;
  pc::InputScript script;
  script.MoveTo(CellCenter(3), CellCenter(4)).Extended(scan::F9);
  // The window closes while the block is still being spanned, before a second F9 could confirm it.
  script.MoveTo(CellCenter(7), CellCenter(6)).CloseWindow();
  EditorRun run(script);
  run.machine.workingDirectory() = scratch.dir;
  const pc::RunResult r = run.Run();
  // The editor must end by itself on the closing, with exit code 0, and not because the script ran
  // out.
  EXPECT_FALSE(r.inputExhausted) << r.error;
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(scratch.List().empty());
}

// --- pasting ------------------------------------------------------------------------------

std::string Clipboard(const std::string& width, const std::string& height, const std::string& cells) {
  // Width and height are passed as text, so that a case can also give lines that are no valid
  // numbers, such as "2 ".
  return kHeader + width + "\r\n" + height + "\r\n" + cells;
}

// One cell that a paste must set, and its colour.
struct Change { int x, y; std::uint8_t color; };

TEST(PasteClipboard, PutsTheBlockAtTheCursorAsCutTurnedOrMirrored) {
  const std::string abc = "\x0B\x0C\x0D";  // A, B, C = colours 11, 12, 13
  const std::string block32 = "\x15\x16\x17\x18\x19\x1A";  // 3 x 2: a b c / d e f = 21..26
  std::string wide;  // 245 x 2: byte i of row r is 1 + (i + r) % 200
  // The values run from 1 to 200 and are never 0, so no cell of this block is transparent. Row 1
  // starts with 2 where row 0 starts with 1, which makes a shift between the rows visible.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 245; ++i) wide += static_cast<char>(1 + (i + r) % 200);
  struct Case {
    const char* what;
    std::string file;
    PasteMode mode;
    int side;
    Cell cursor;
    std::vector<Change> changes;  // every other cell keeps its colour
  };
  // Paste90 is a quarter-turn clockwise and Paste270 one the other way. Paste180 swaps top and
  // bottom but not left and right: a b c / d e f becomes d e f / a b c, where a half-turn would
  // give f e d / c b a. Clipping comes after turning: the column 1 to 5 under Paste90 is the row 5
  // 4 3 2 1, of which 5 and 4 fit at column 39. Of a size only the low 8 bits count, so 258 is 2
  // and 256 is 0.
  const Case cases[] = {
      {"row A B C, Paste", Clipboard("3", "1", abc), PasteMode::Paste, 40, {5, 5},
       {{5, 5, 11}, {6, 5, 12}, {7, 5, 13}}},
      {"row A B C, Paste90: a column, A at the top", Clipboard("3", "1", abc), PasteMode::Paste90, 40, {5, 5},
       {{5, 5, 11}, {5, 6, 12}, {5, 7, 13}}},
      {"row A B C, Paste180: unchanged", Clipboard("3", "1", abc), PasteMode::Paste180, 40, {5, 5},
       {{5, 5, 11}, {6, 5, 12}, {7, 5, 13}}},
      {"row A B C, Paste270: a column, C at the top", Clipboard("3", "1", abc), PasteMode::Paste270, 40, {5, 5},
       {{5, 5, 13}, {5, 6, 12}, {5, 7, 11}}},
      {"column A B C, Paste", Clipboard("1", "3", abc), PasteMode::Paste, 40, {5, 5},
       {{5, 5, 11}, {5, 6, 12}, {5, 7, 13}}},
      {"column A B C, Paste90: the row C B A", Clipboard("1", "3", abc), PasteMode::Paste90, 40, {5, 5},
       {{5, 5, 13}, {6, 5, 12}, {7, 5, 11}}},
      {"column A B C, Paste180: C B A", Clipboard("1", "3", abc), PasteMode::Paste180, 40, {5, 5},
       {{5, 5, 13}, {5, 6, 12}, {5, 7, 11}}},
      {"column A B C, Paste270: the row A B C", Clipboard("1", "3", abc), PasteMode::Paste270, 40, {5, 5},
       {{5, 5, 11}, {6, 5, 12}, {7, 5, 13}}},
      {"3 x 2 at 1, 1, Paste", Clipboard("3", "2", block32), PasteMode::Paste, 40, {1, 1},
       {{1, 1, 21}, {2, 1, 22}, {3, 1, 23}, {1, 2, 24}, {2, 2, 25}, {3, 2, 26}}},
      {"3 x 2, Paste90: d a / e b / f c", Clipboard("3", "2", block32), PasteMode::Paste90, 40, {1, 1},
       {{1, 1, 24}, {2, 1, 21}, {1, 2, 25}, {2, 2, 22}, {1, 3, 26}, {2, 3, 23}}},
      {"3 x 2, Paste180: d e f / a b c", Clipboard("3", "2", block32), PasteMode::Paste180, 40, {1, 1},
       {{1, 1, 24}, {2, 1, 25}, {3, 1, 26}, {1, 2, 21}, {2, 2, 22}, {3, 2, 23}}},
      {"3 x 2, Paste270: c f / b e / a d", Clipboard("3", "2", block32), PasteMode::Paste270, 40, {1, 1},
       {{1, 1, 23}, {2, 1, 26}, {1, 2, 22}, {2, 2, 25}, {1, 3, 21}, {2, 3, 24}}},
      {"colour 0 is transparent; 26, 13 and 10 are stored", Clipboard("4", "1", std::string("\x00\x1A\x0D\x0A", 4)),
       PasteMode::Paste, 40, {5, 5}, {{6, 5, 26}, {7, 5, 13}, {8, 5, 10}}},
      {"the identification line is not looked at", "anything at all\r\n2\r\n1\r\n\x07\x08", PasteMode::Paste, 40,
       {5, 5}, {{5, 5, 7}, {6, 5, 8}}},
      {"at the bottom-right cell only the first byte lands", Clipboard("3", "2", block32), PasteMode::Paste, 40,
       {40, 40}, {{40, 40, 21}}},
      {"a 1 x 5 column turned with Paste90 at column 39: cut off after turning",
       Clipboard("1", "5", "\x01\x02\x03\x04\x05"), PasteMode::Paste90, 40, {39, 7}, {{39, 7, 5}, {40, 7, 4}}},
      {"the same with Paste270", Clipboard("1", "5", "\x01\x02\x03\x04\x05"), PasteMode::Paste270, 40, {39, 7},
       {{39, 7, 1}, {40, 7, 2}}},
      {"a 5 x 1 row turned with Paste90 at row 39", Clipboard("5", "1", "\x01\x02\x03\x04\x05"), PasteMode::Paste90,
       40, {7, 39}, {{7, 39, 1}, {7, 40, 2}}},
      {"a 5 x 1 row mirrored at column 38", Clipboard("5", "1", "\x01\x02\x03\x04\x05"), PasteMode::Paste180, 40,
       {38, 3}, {{38, 3, 1}, {39, 3, 2}, {40, 3, 3}}},
      {"a file shorter than promised: the rest in colour 26", Clipboard("3", "2", "\x07\x08"), PasteMode::Paste, 40,
       {5, 5}, {{5, 5, 7}, {6, 5, 8}, {7, 5, 26}, {5, 6, 26}, {6, 6, 26}, {7, 6, 26}}},
      {"the rest in colour 26 after turning too", Clipboard("2", "1", "\x07"), PasteMode::Paste270, 40, {5, 5},
       {{5, 6, 7}, {5, 5, 26}}},
      {"width 0: nothing", Clipboard("0", "2", block32), PasteMode::Paste, 40, {5, 5}, {}},
      {"height not a number: nothing", Clipboard("3", "2 ", block32), PasteMode::Paste, 40, {5, 5}, {}},
      {"no size lines at all: nothing", kHeader, PasteMode::Paste, 40, {5, 5}, {}},
      {"width 258 counts as its low 8 bits, 2", Clipboard("258", "1", abc), PasteMode::Paste, 40, {5, 5},
       {{5, 5, 11}, {6, 5, 12}}},
      {"width 256 counts as 0", Clipboard("256", "1", abc), PasteMode::Paste, 40, {5, 5}, {}},
      {"width 245: the rows stay in step, what is beyond the picture is dropped", Clipboard("245", "2", wide),
       PasteMode::Paste, 240, {1, 1}, {}},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    scratch.Put("ZEDCELLS.TMP", c.file);
    auto s = StateOfSize(c.side, c.side);
    FillPattern(*s);
    // The expectation starts as the whole prepared pattern, so a cell not listed in `changes` is
    // required to stay as it was.
    zed::picture::CellGrid want = s->PictureGrid;
    for (const Change& ch : c.changes) want[ch.x][ch.y] = ch.color;
    // Stands in for the list of changes in the one case of side 240. The second row must start at
    // byte 245 of the cells, which gives 2; a reader that went on after 240 bytes would put 41
    // there.
    if (c.side == 240)
      for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 240; ++i) want[i + 1][r + 1] = static_cast<std::uint8_t>(1 + (i + r) % 200);
    s->CursorX = static_cast<std::uint8_t>(c.cursor.x);
    s->CursorY = static_cast<std::uint8_t>(c.cursor.y);
    // The script holds no key of its own for the command, as a paste asks for no confirmation.
    testing_support::Rig rig(ScriptFromCursor(*s));
    rig.machine.workingDirectory() = scratch.dir;
    bool opened = false;
    const pc::RunResult r = RunCommand(rig, *s, [&] { opened = zed::editor::PasteClipboard(*s, c.mode); });
    ASSERT_FALSE(r.inputExhausted) << c.what << ": " << r.error;
    // True is expected even where nothing is pasted, as for width 0, so the result does not say
    // whether any cell changed.
    EXPECT_TRUE(opened) << c.what;
    int wrong = 0;
    // Goes over the full 240 x 240 cells and not just the picture's 40 x 40, so a paste that
    // spilled beyond the picture's edge would be counted too.
    for (int x = 1; x <= 240; ++x)
      for (int y = 1; y <= 240; ++y) wrong += s->PictureGrid[x][y] != want[x][y];
    EXPECT_EQ(wrong, 0) << c.what;
    // The cursor stays on the cell where the block was put, even when the block reaches further.
    EXPECT_EQ(s->CursorX, c.cursor.x) << c.what;
    EXPECT_EQ(s->CursorY, c.cursor.y) << c.what;
    // Both views show the result; the grid and the cursor outline stand as they were.
    EXPECT_EQ(EditAreaMismatches(rig.machine.screen(), *s, /*withCursor=*/true), 0) << c.what;
    EXPECT_EQ(PreviewMismatches(rig.machine.screen(), *s), 0) << c.what;
    EXPECT_EQ(scratch.Get("ZEDCELLS.TMP"), c.file) << c.what;  // and it can be pasted again
    EXPECT_TRUE(rig.host.tones().empty()) << c.what;
  }
}

// The whole editor: the paste keys without a clipboard, and a cut pasted back turned.
TEST(PasteClipboard, WithoutAClipboardOnlyTheToneSounds) {
  // The four paste modes have a key each, and none may get past the missing file.
  for (const std::uint8_t key : {scan::F5, scan::F6, scan::F7, scan::F8}) {
    ScratchDirectory scratch;
    pc::InputScript script;
    script.MoveTo(CellCenter(5), CellCenter(5)).Extended(key);
    EditorRun run(script);
    run.machine.workingDirectory() = scratch.dir;
    run.Run(editor_test::RunEnd::ScriptUsedUp);
    EXPECT_EQ(run.host.tones(), (std::vector<pc::ToneRecord>{{2000, 200}})) << int(key);
    EXPECT_TRUE(run.host.DrawnAfterStep(2).Empty()) << int(key) << ": something was drawn";
    // Trying to open the clipboard must not create it.
    EXPECT_TRUE(scratch.List().empty());
  }
}

TEST(PasteClipboard, ACutPastedTurnedInTheEditor) {
  ScratchDirectory scratch;
  pc::InputScript script;
  // A 3 x 2 block of colour 1 with one cell of colour 2 at its top right.
  script.MoveTo(CellCenter(2), CellCenter(2)).Extended(scan::F4);
  // The rectangle covers columns 2 to 4 and rows 2 to 3.
  script.MoveTo(CellCenter(4), CellCenter(3)).Extended(scan::F4);
  // Goes from colour 1 to colour 2, which the click below then paints.
  script.Extended(scan::Down);
  script.MoveTo(CellCenter(4), CellCenter(2)).Click(1);
  // Cut it, F9 twice; the confirming key starts no paste.
  script.MoveTo(CellCenter(2), CellCenter(2)).Extended(scan::F9);
  // If this F9 were also taken as a command, a new selection would begin and the F6 below would
  // cancel it instead of pasting.
  script.MoveTo(CellCenter(4), CellCenter(3)).Extended(scan::F9);
  // Turned a quarter-turn clockwise at 10, 10: its top row is now the right-hand column.
  script.MoveTo(CellCenter(10), CellCenter(10)).Extended(scan::F6);
  EditorRun run(script);
  run.machine.workingDirectory() = scratch.dir;
  run.Run(editor_test::RunEnd::ScriptUsedUp);
  const zed::editor::EditorState& s = *run.state;
  EXPECT_TRUE(run.host.tones().empty());
  // Turned, the block is 2 wide and 3 high: columns 10 to 11, rows 10 to 12. The cell of colour 2,
  // the right end of the top row, comes to the bottom of the right-hand column, at 11, 12.
  for (int x = 10; x <= 11; ++x)
    for (int y = 10; y <= 12; ++y) EXPECT_EQ(s.PictureGrid[x][y], (x == 11 && y == 12) ? 2 : 1) << x << ", " << y;
  // The cells just right of and below the turned block stay empty; an unturned paste would have
  // set 12, 10.
  EXPECT_EQ(s.PictureGrid[12][10], 0);
  EXPECT_EQ(s.PictureGrid[10][13], 0);
  // The cut keeps the unturned order: the top row 1 1 2 comes first, then 1 1 1.
  EXPECT_EQ(scratch.Get("ZEDCELLS.TMP"), kHeader + "3\r\n2\r\n" + std::string("\x01\x01\x02\x01\x01\x01"));
  EXPECT_EQ(EditAreaMismatches(run.screen(), s, /*withCursor=*/true), 0);
  EXPECT_EQ(PreviewMismatches(run.screen(), s), 0);
}

}  // namespace
