// What zedconv writes, the editor loads; what the editor saves, zedconv turns into a PNG of its
// cells.
#include <gtest/gtest.h>

#include "platform/png/png_reader.h"
#include "tests/editor/editor_run.h"
#include "tests/zedconv/with_the_programs.h"

namespace {

using testing_support::ZedconvWithTheProgramsTest;

// Covers the whole path from PNG to picture file to the editor's grid.
TEST_F(ZedconvWithTheProgramsTest, TheEditorLoadsAPngConvertedByZedconv) {
  ConvertTestPicture();
  // An ASSERT inside the helper only leaves the helper, so the test must stop itself or the editor
  // would start without ALL.ZED.
  if (HasFatalFailure()) return;

  editor_test::EditorRun edit(pc::InputScript().Key('e'));
  // The directory and arguments must be in place before Run, which starts the editor with them.
  edit.machine.workingDirectory() = dir;
  edit.machine.args() = {"ALL.ZED"};
  edit.Run();
  EXPECT_EQ(edit.state->PicWidth, 17);
  EXPECT_EQ(edit.state->PicHeight, 16);
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 17; ++x)
      ASSERT_EQ(edit.state->PictureGrid[x][y], Cell(x, y)) << "cell " << x << "," << y;
}

TEST_F(ZedconvWithTheProgramsTest, APictureTheEditorSavedBecomesAPngOfItsCells) {
  // Paint cell (2, 1) in the current colour and save the picture as OUT.ZED with Save As.
  pc::InputScript script;
  script.MoveTo(15, 5).Click(1).Key('s').Type("OUT\r").Key('e');
  editor_test::EditorRun edit(std::move(script));
  edit.machine.workingDirectory() = dir;
  edit.Run();
  ASSERT_EQ(Conv({"OUT.ZED", "out.png"}), 0);

  const std::vector<std::uint8_t> bytes = [&] {
    const std::string s = Get("out.png");
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }();
  const pc::PngReadResult png = pc::DecodePng(bytes, 240, 240);
  ASSERT_EQ(png.error, pc::PngError::None) << png.detail;
  ASSERT_EQ(png.image.width, edit.state->PicWidth);
  ASSERT_EQ(png.image.height, edit.state->PicHeight);
  // PNG indices are 0-based and run row by row, while the grid is 1-based with the column first:
  // cell (2, 1) is compared with indices[1].
  for (int y = 1; y <= png.image.height; ++y)
    for (int x = 1; x <= png.image.width; ++x)
      ASSERT_EQ(png.image.indices[(y - 1) * png.image.width + (x - 1)], edit.state->PictureGrid[x][y])
          << "cell " << x << "," << y;
  // Without this check an unpainted picture would match its PNG just as well.
  EXPECT_NE(edit.state->PictureGrid[2][1], 0) << "the painting reached the file";
}

}  // namespace
