// A file handed to the running editor from outside (dropped on its window, opened from the page):
// loaded as Load As loads a name, in its place among the keys, the unsaved picture kept first.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/state_home.h"

namespace {

using namespace editor_test;
using pc::ToneRecord;
using testing_support::PatternCells;
using testing_support::PictureFile;
namespace fs = std::filesystem;

// Tests compare this against the whole list of tones, so a refused file must sound exactly once
// and nothing else may sound.
const ToneRecord kFailure{500, 300};

// Runs made within one test share the scratch directory, so files put there, and pictures
// recovered by one run, are still there for the next.
class HandedFile : public testing_support::ScratchDirTest {
 protected:
  HandedFile() : state_(dir / "state") {}

  // Runs the script to its end before returning. Each run is held by pointer, so a returned
  // reference stays valid when a later call grows the vector, and a test can compare two runs.
  EditorRun& Editor(pc::InputScript script, RunEnd expected = RunEnd::ScriptUsedUp) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.Run(expected);
    return run;
  }
  // The recovered pictures the editors kept.
  std::vector<fs::path> Recovered() const {
    std::vector<fs::path> found;
    // Without this check the iterator would throw when nothing was ever kept; a missing directory
    // simply gives an empty list.
    if (fs::is_directory(dir / "state" / "zedcells"))
      for (const auto& e : fs::directory_iterator(dir / "state" / "zedcells")) found.push_back(e.path());
    return found;
  }

 private:
  // Declared before the runs, so it is destroyed after them.
  testing_support::StateHome state_;
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

TEST_F(HandedFile, IsLoadedAsLoadAsLoadsTheSameName) {
  const std::string house = PatternCells(30, 20, 3);
  Put("HOUSE.ZED", PictureFile(30, 20, house));
  EditorRun& handed = Editor(pc::InputScript().HandFile("HOUSE.ZED"));
  EditorRun& typed = Editor(pc::InputScript().Type("lHOUSE\r"));
  EXPECT_EQ(handed.state->FileName, "HOUSE.ZED");
  EXPECT_EQ(CellsOf(*handed.state), house);
  EXPECT_TRUE(handed.host.tones().empty());
  EXPECT_EQ(CountDifferences(handed.screen(), typed.screen()), 0)
      << "the name box, the size, both views and the status as Load As leaves them";
  EXPECT_EQ(handed.host.windowTitle(), "ZEDcells - HOUSE.ZED");
}

TEST_F(HandedFile, TakesAPathInAnyLetterCaseAndShowsItAsGiven) {
  // As the command line's name: upper-cased for the program, found whatever its case on the
  // disk, the title as the desktop named it.
  Put("pics/house.zed", PictureFile(12, 9, PatternCells(12, 9, 1)));
  // Same last name component and same cells as the handed file, so the Load As run at the end of
  // the test can be compared with it pixel by pixel.
  Put("HOUSE.ZED", PictureFile(12, 9, PatternCells(12, 9, 1)));
  const std::string path = (dir / "pics" / "house.zed").string();
  EditorRun& run = Editor(pc::InputScript().HandFile(path));
  EXPECT_EQ(run.state->PicWidth, 12);
  EXPECT_EQ(CellsOf(*run.state), PatternCells(12, 9, 1));
  EXPECT_EQ(run.host.windowTitle(), "ZEDcells - " + path);
  EXPECT_EQ(CountDifferences(run.screen(), Editor(pc::InputScript().Type("lHOUSE\r")).screen()), 0)
      << "(pics/house.zed and a HOUSE.ZED beside it show alike)";
}

TEST_F(HandedFile, ComesInItsPlaceAmongTheKeysAndWaitsOutANameBeingTyped) {
  // The widths 5 and 7 tell which picture was loaded last: had B been loaded at once, the Enter
  // that ends A's name would have left width 5.
  Put("A.ZED", PictureFile(5, 5, std::string(25, '\1')));
  Put("B.ZED", PictureFile(7, 7, std::string(49, '\2')));
  // B is handed while A's name is typed: the name field gets its keys and A is loaded, then B.
  EditorRun& during = Editor(pc::InputScript().Key('l').Key('A').HandFile("B.ZED").Key('\r'));
  EXPECT_EQ(during.state->FileName, "B.ZED");
  EXPECT_EQ(during.state->PicWidth, 7);
  // Handed before a key: the key works on the handed picture (F2 gives its colour 2 colour 1).
  EditorRun& before = Editor(pc::InputScript().HandFile("B.ZED").Extended(pc::scan::F2));
  // Had F2 run first, it would have worked on the untitled picture and B would still hold 2s.
  EXPECT_EQ(CellsOf(*before.state), std::string(49, '\1'));
}

TEST_F(HandedFile, UnsavedChangesAreKeptAsARecoveredPictureFirstAndUndoBringsThemBack) {
  Put("B.ZED", PictureFile(7, 7, std::string(49, '\2')));
  pc::InputScript script;
  script.MoveTo(CellCenter(3), CellCenter(4)).Click(1).HandFile("B.ZED");
  EditorRun& run = Editor(script);
  EXPECT_EQ(run.state->FileName, "B.ZED");
  // Read before the second run below, which repeats the same steps in the same directory.
  const std::vector<fs::path> kept = Recovered();
  ASSERT_EQ(kept.size(), 1u);
  std::string painted(1600, '\0');
  // Cells are stored row by row from zero, while the click counts from one: column 3, row 4 is 3 *
  // 40 + 2 = 122.
  painted[3 * 40 + 2] = 1;
  EXPECT_EQ(Get(fs::relative(kept[0], dir).string()),
            PictureFile(40, 40, painted));
  EXPECT_NE(run.host.errors().find("the unsaved picture is kept in " + kept[0].string()), std::string::npos);
  EXPECT_TRUE(run.host.tones().empty());

  // The same steps again, then Ctrl+Z (code 26). Editor takes its script by value, so the first
  // run left this one intact.
  EditorRun& undone = Editor(pc::InputScript(script).Key(26));
  EXPECT_EQ(undone.state->FileName, "");
  EXPECT_EQ(CellsOf(*undone.state), painted);
}

TEST_F(HandedFile, AFileThatCannotBeLoadedChangesNothingAndKeepsNothing) {
  // The second line, 70000 bytes, is over the 65536 a reader takes, so the file is refused.
  Put("LONG.ZED", "no picture\r\n" + std::string(70000, '1') + "\r\n1\r\n");
  struct Case {
    const char* what;
    const char* name;
  };
  for (const Case c : {Case{"missing", "NONE.ZED"}, Case{"not a picture", "LONG.ZED"},
                       Case{"a directory", "pics"}}) {
    fs::create_directories(dir / "pics");
    pc::InputScript script;
    // The click makes an unsaved change first; otherwise an empty recovery directory would prove
    // nothing about a refused file.
    script.MoveTo(CellCenter(2), CellCenter(2)).Click(1).HandFile(c.name);
    EditorRun& run = Editor(script);
    EXPECT_EQ(run.host.tones(), std::vector<ToneRecord>{kFailure}) << c.what;
    EXPECT_EQ(run.state->FileName, "") << c.what;
    EXPECT_EQ(run.state->PictureGrid[2][2], 1) << c.what;
    EXPECT_TRUE(Recovered().empty()) << c.what;
    // Stops the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(run.host.announcements().empty());
    EXPECT_EQ(run.host.announcements().back().kind, pc::Announcement::Failure) << c.what;
  }
}

TEST_F(HandedFile, APictureWhoseChangesCannotBeKeptStaysShown) {
  Put("B.ZED", PictureFile(7, 7, std::string(49, '\2')));
  // With an ordinary file at this path no directory can be made below it, so keeping the picture
  // fails.
  Put("state", "a file where the state directory should be");
  pc::InputScript script;
  script.MoveTo(CellCenter(2), CellCenter(2)).Click(1).HandFile("B.ZED");
  EditorRun& run = Editor(script);
  EXPECT_EQ(run.host.tones(), std::vector<ToneRecord>{kFailure});
  EXPECT_EQ(run.state->FileName, "");
  // B is a valid 7 x 7 picture, so width 40 shows that the load was given up rather than the
  // painted cell lost.
  EXPECT_EQ(run.state->PicWidth, 40);
  EXPECT_EQ(run.state->PictureGrid[2][2], 1);
}

}  // namespace
