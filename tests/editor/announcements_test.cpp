// What the editor tells a screen reader: the cursor cell and the current colour as they change,
// each command as it begins and ends, and every tone in words just before it sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace editor_test;
using pc::Announcement;
namespace scan = pc::scan;

// Runs an input script through the whole editor in the test's scratch directory and picks out the
// announcements of one kind. The run is kept in `run_`, so a test can look at its host after Told
// has returned.
class Announcements : public testing_support::ScratchDirTest {
 protected:
  // The texts of one kind a run told.
  std::vector<std::string> Told(pc::InputScript script, Announcement kind) {
    run_ = std::make_unique<EditorRun>(std::move(script));
    // Set before the run, so that files the script names are looked for and written in the scratch
    // directory.
    run_->machine.workingDirectory() = dir;
    run_->Run(RunEnd::ScriptUsedUp);
    std::vector<std::string> texts;
    for (const auto& a : run_->host.announcements())
      if (a.kind == kind) texts.push_back(a.text);
    return texts;
  }
  std::unique_ptr<EditorRun> run_;
};

// The first text is for the cell the editor starts on. The move by 2 pixels stays in column 3 and
// the second click paints the colour already there, so neither adds a text.
TEST_F(Announcements, TheCursorCellIsToldWhenItChangesAndOnlyThen) {
  pc::InputScript script;
  script.MoveTo(CellCenter(3), CellCenter(4)).MoveTo(CellCenter(3) + 2, CellCenter(4))
      .Click(1).Click(1).MoveTo(CellCenter(5), CellCenter(4));
  EXPECT_EQ(Told(script, Announcement::CursorCell),
            (std::vector<std::string>{"Column 1, row 1, colour 0", "Column 3, row 4, colour 0",
                                      "Column 3, row 4, colour 1", "Column 5, row 4, colour 0"}));
}

// Four keys give three texts after the starting colour 1, so a key that leaves the colour as it is
// tells nothing.
TEST_F(Announcements, TheCurrentColourIsToldWhenItChanges) {
  pc::InputScript script;
  script.Extended(scan::Down).Extended(scan::PgDn).Extended(scan::Up).Extended(scan::Left);
  EXPECT_EQ(Told(script, Announcement::CurrentColor),
            (std::vector<std::string>{"Current colour 1", "Current colour 2", "Current colour 26",
                                      "Current colour 25"}));
}

TEST_F(Announcements, ACommandIsToldAsItBeginsAndAsItEnds) {
  pc::InputScript script;
  // Columns 2 to 4 and rows 2 to 3, both ends counted, make the "3 by 2 cells" expected below.
  script.MoveTo(CellCenter(2), CellCenter(2)).Extended(scan::F4);
  script.MoveTo(CellCenter(4), CellCenter(3)).Extended(scan::F4);
  script.Extended(scan::F3).Key(27);
  // The name is saved twice, by Save As and then by `r`, which is why a backup is told the second
  // time. The backspaces clear the number field, so that 20 and 10 are the whole entries. Key 26
  // is Ctrl+Z.
  script.Type("sPIC\r").Key('r').Type("f\b\b20\r\b\b10\r").Key(26);
  EXPECT_EQ(Told(script, Announcement::Command),
            (std::vector<std::string>{
                "New picture, 40 by 40 cells",
                "Fill Bar: span the rectangle, F4 again to fill",
                "Fill Bar filled, 3 by 2 cells",
                "Line & Bar: span the rectangle, F3 again to draw its border",
                "Line & Bar cancelled",
                "Save As: type a name, Enter to save, Esc to cancel",
                "Saved as PIC.ZED",
                "Saved PIC.ZED, the previous file kept as PIC.BAK",
                "Format: type the width, 1 to 240, then Enter",
                "Now the height, 1 to 240, then Enter",
                "The picture is 20 by 10 cells",
                "Undone",
            }));
}

TEST_F(Announcements, EveryToneIsToldInWordsJustBeforeItSounds) {
  // The width line says 300, over the limit of 240. The file must exist before Told runs the
  // script that loads it.
  Put("WIDE.ZED", "id\r\n300\r\n2\r\n");
  pc::InputScript script;
  // Four failures in a row: a missing file, a paste without a clipboard file, Ctrl+V without a
  // block, and the too wide picture.
  script.Type("lNONE\r").Extended(scan::F5).Key(22).Type("lWIDE\r");
  const std::vector<std::string> words = Told(script, Announcement::Failure);
  EXPECT_EQ(words, (std::vector<std::string>{
                       "Load As failed: NONE.ZED: no such file",
                       "Paste failed: the clipboard file ZEDCELLS.TMP: no such file",
                       "Nothing to take: the system clipboard holds no block of cells",
                       "The width in the file is 300, above 240: 240 is taken",
                   }));
  // Gathers how many tones had sounded when each failure was told. 0, 1, 2, 3 means that no text
  // came after its own tone and no tone came without a text before it.
  std::vector<std::size_t> when;
  for (const auto& a : run_->host.announcements())
    if (a.kind == Announcement::Failure) when.push_back(a.tonesBefore);
  EXPECT_EQ(when, (std::vector<std::size_t>{0, 1, 2, 3})) << "each just before its own tone";
  // The counts above stop at 3 tones before the last text; the total of 4 shows that the last one
  // sounded too.
  EXPECT_EQ(run_->host.tones().size(), 4u);
}

}  // namespace
