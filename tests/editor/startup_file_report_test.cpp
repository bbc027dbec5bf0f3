// A start-up picture the editor cannot load says so on standard error, besides the tone: which
// name and why, in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "editor_run.h"
#include "hostile_files.h"
#include "picture_file_bytes.h"

namespace {

using namespace editor_test;
using testing_support::PatternCells;
using testing_support::PictureFile;

class StartupFileReport : public testing_support::ScratchDirTest {};

TEST_F(StartupFileReport, OneLineNamesTheFileAndWhy) {
  Put("PIC.ZED", PictureFile(3, 3, PatternCells(3, 3)));
  // Only the width is out of range here, 0 against a minimum of 1, so the refusal cannot come from
  // the height.
  Put("ZERO.ZED", PictureFile(0, 5, ""));
  Put("EMPTY.ZED", "");
  // The first line has 65537 characters, one more than 64 KiB, while both sizes are a valid 3,
  // leaving its length as the only reason to refuse.
  Put("LONG.ZED", std::string(64 * 1024 + 1, 'T') + "\r\n3\r\n3\r\n");
  std::filesystem::create_directory(dir / "DIR.ZED");
  const testing_support::NotAFile pipe(testing_support::NotAFile::Kind::HeldPipe, dir / "PIPE.ZED");
  // 300 bytes exceed the usual limit of 255 for one file name.
  const std::string longName(300, 'N');
  const std::string refused =
      ": not a picture the editor can load (a line longer than 64 KiB, a width or height that "
      "is not a number from 1 to 32767, or it could not be read to its end)\n";
  struct Case {
    std::string arg, error;
  };
  // An empty error means the picture loads. Names given in lower case find the upper-case files,
  // yet the message repeats the name as it was given: pipe.zed, not PIPE.ZED.
  const std::vector<Case> cases = {
      {"PIC.ZED", ""},
      {"pic.zed", ""},
      {"MISSING.ZED", "ZEDcells: MISSING.ZED: no such file\n"},
      {"nodir/pic.zed", "ZEDcells: nodir/pic.zed: no such file\n"},
      {"DIR.ZED", "ZEDcells: DIR.ZED: is a directory\n"},
      {"PIC.ZED/X", "ZEDcells: PIC.ZED/X: a part of the path is not a directory\n"},
      {"pipe.zed", "ZEDcells: pipe.zed: not a regular file\n"},
      {longName, "ZEDcells: " + longName + ": the name is too long\n"},
      {"ZERO.ZED", "ZEDcells: ZERO.ZED" + refused},
      {"LONG.ZED", "ZEDcells: LONG.ZED" + refused},
      {"empty.zed", "ZEDcells: empty.zed" + refused},
  };
  for (const Case& c : cases) {
    // A new run for each case keeps errors and tones from adding up; the key e ends the editor.
    EditorRun run{pc::InputScript().Key('e')};
    run.machine.workingDirectory() = dir;
    run.machine.args() = {c.arg};
    run.Run();
    // Comparing the whole text also catches a second line.
    EXPECT_EQ(run.host.errors(), c.error) << c.arg;
    EXPECT_EQ(run.host.tones().size(), c.error.empty() ? 0u : 1u) << c.arg;
  }
}

}  // namespace
