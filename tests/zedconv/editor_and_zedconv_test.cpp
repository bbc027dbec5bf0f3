// What zedconv writes, the editor loads; what the editor saves, zedconv turns into a PNG of its
// cells; and the picture files the editor loads are the ones zedconv converts, whatever their
// length.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/keyboard.h"
#include "png/png_reader.h"
#include "tests/editor/editor_run.h"
#include "tests/zedconv/with_the_programs.h"

namespace {

using testing_support::PictureBytes;
using testing_support::ZedconvWithTheProgramsTest;

// The cells of the PNG zedconv made, as the editor's grid would hold them.
std::vector<std::uint8_t> PngCells(const std::string& file) {
  const pc::PngReadResult png = pc::DecodePng({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, 240, 240);
  EXPECT_EQ(png.error, pc::PngError::None) << png.detail;
  return png.image.indices;
}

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

// One reading for both: a file of any length loads in the editor and converts in zedconv, the
// same cells, with only the lines and the cells a picture keeps read; a line past the 64 KiB
// bound is refused by both. The sparse files cost no disk.
TEST_F(ZedconvWithTheProgramsTest, ZedconvConvertsThePictureFilesTheEditorLoadsAndNoOthers) {
  const std::string cells = testing_support::PatternCells(2, 1);
  const struct {
    const char* name;
    std::string start;
    std::uintmax_t size;  // the file's length: its start, then a hole
    bool loads;
  } cases[] = {
      {"3 GiB, a 40 x 40 header", PictureBytes(40, 40, {}), std::uintmax_t{3} << 30, true},
      {"a 2 x 1 picture and 1 GiB after it", testing_support::PictureFile(2, 1, cells), std::uintmax_t{1} << 30, true},
      {"line 1 of 64 KiB", testing_support::PictureFile(2, 1, cells, std::string(65536, 'T')), 0, true},
      {"line 1 of 64 KiB and a byte", testing_support::PictureFile(2, 1, cells, std::string(65537, 'T')), 0, false},
      {"line 3 past 64 KiB", "t\r\n2\r\n1" + std::string(70000, ' ') + "\r\nab", 0, false},
      {"100 GiB, no CR", "x", std::uintmax_t{100} << 30, false},
      {"a width of 300", "t\r\n300\r\n1\r\n" + std::string(300, '\x07'), 0, true},
      {"a width of 0", "t\r\n0\r\n1\r\n", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("PIC.ZED", c.start);
#ifdef _WIN32
    // A file there is not sparse unless asked to be: the long ones would be written out whole.
    if (c.size > (std::uintmax_t{1} << 20)) continue;
#endif
    if (c.size) std::filesystem::resize_file(dir / "PIC.ZED", c.size);
    editor_test::EditorRun edit(pc::InputScript().Key('e'));
    edit.machine.workingDirectory() = dir;
    edit.machine.args() = {"PIC.ZED"};
    edit.Run();
    EXPECT_EQ(!edit.state->FileName.empty(), c.loads) << edit.host.errors();
    const testing_support::ConvRun run = ConvDirTest::Conv({"PIC.ZED", "pic.png"});
    EXPECT_EQ(run.code, c.loads ? 0 : 1) << run.err;
    if (!c.loads || run.code != 0) continue;
    const std::vector<std::uint8_t> png = PngCells(Get("pic.png"));
    ASSERT_EQ(png.size(), static_cast<std::size_t>(edit.state->PicWidth) * edit.state->PicHeight);
    for (int y = 1; y <= edit.state->PicHeight; ++y)
      for (int x = 1; x <= edit.state->PicWidth; ++x)
        ASSERT_EQ(png[(y - 1) * edit.state->PicWidth + (x - 1)], edit.state->PictureGrid[x][y])
            << "cell " << x << "," << y;
    std::filesystem::remove(dir / "pic.png");
  }
}

// The clipboard file both ways: an image converted to ZEDCELLS.TMP is pasted by F5 (its colour
// 0 transparent, as a cut's), and a block the editor cut converts to an image and a picture.
TEST_F(ZedconvWithTheProgramsTest, AnImageIsPastedAndACutBlockConverts) {
  const std::vector<std::uint8_t> logo = {3, 0, 5, 6, 7, 8};  // 3 x 2
  Put("logo.png", pc::EncodeIndexedPng(3, 2, pc::DefaultPalette(), [&](int y) { return logo.data() + 3 * y; }));
  ASSERT_EQ(Conv({"logo.png", "ZEDCELLS.TMP"}), 0);
  EXPECT_EQ(Get("ZEDCELLS.TMP"), PictureBytes(3, 2, logo, testing_support::kClipboardTitle));

  // Cell 5, 6 painted first: the logo's colour 0 lands there and leaves it as it was.
  using editor_test::CellCenter;
  pc::InputScript script;
  script.MoveTo(CellCenter(5), CellCenter(6)).Click(1);
  script.MoveTo(CellCenter(4), CellCenter(6)).Extended(pc::scan::F5);
  // Then the 2 x 2 block whose top-left cell is the logo's, cut.
  script.Extended(pc::scan::F9).MoveTo(CellCenter(5), CellCenter(7)).Extended(pc::scan::F9);
  script.Key('e');
  editor_test::EditorRun edit(std::move(script));
  edit.machine.workingDirectory() = dir;
  edit.Run();
  const std::uint8_t painted = edit.state->PictureGrid[5][6];
  EXPECT_NE(painted, 0);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 3; ++x) {
      const std::uint8_t c = logo[(y - 1) * 3 + (x - 1)];
      EXPECT_EQ(edit.state->PictureGrid[3 + x][5 + y], c == 0 ? painted : c) << "cell " << 3 + x << "," << 5 + y;
    }
  ASSERT_EQ(Conv({"ZEDCELLS.TMP", "block.bmp"}), 0);
  ASSERT_EQ(Conv({"block.bmp", "BLOCK.ZED"}), 0);
  EXPECT_EQ(Get("BLOCK.ZED"), PictureBytes(2, 2, {3, painted, 6, 7}));
}

}  // namespace
