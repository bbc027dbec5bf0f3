// Writes that the host's storage refuses (the browser's, at its quota): each file command fails
// as it does when the disk refuses the write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace editor_test;
using testing_support::PatternCells;
using testing_support::PictureFile;
using testing_support::ScratchDirectory;

struct Command {
  const char* what;
  pc::InputScript script;
  pc::ToneRecord failure;
};

std::vector<Command> Commands() {
  pc::InputScript saveAs, save, cut;
  saveAs.Type("spic\r");
  save.MoveTo(CellCenter(1), CellCenter(1)).Click(1).Key('r');
  cut.Extended(pc::scan::F9).MoveTo(CellCenter(2), CellCenter(2)).Extended(pc::scan::F9);
  return {{"Save As", saveAs, {500, 300}},
          {"Save", save, {500, 300}},
          {"cut", cut, {2000, 200}}};
}

TEST(KeptFiles, EachWriteAsksTheHostToKeepItAndARefusalIsTheCommandsFailure) {
  for (const bool keeps : {true, false}) {
    for (const Command& c : Commands()) {
      ScratchDirectory scratch;
      scratch.Put("OLD.ZED", PictureFile(40, 40, PatternCells(40, 40)));
      EditorRun run(c.script);
      run.machine.workingDirectory() = scratch.dir;
      run.machine.args() = {"OLD.ZED"};
      run.host.SetKeepsFiles(keeps);
      run.Run(RunEnd::ScriptUsedUp);
      const std::string label = std::string(c.what) + (keeps ? ", kept" : ", refused");
      EXPECT_EQ(run.host.keepRequests(), 1) << label;
      EXPECT_EQ(run.host.tones(),
                keeps ? std::vector<pc::ToneRecord>{} : std::vector<pc::ToneRecord>{c.failure})
          << label;
      // A picture that could not be kept keeps the name it had.
      EXPECT_EQ(run.state->FileName, keeps && c.what == std::string("Save As") ? "PIC.ZED" : "OLD.ZED")
          << label;
    }
  }
}

}  // namespace
