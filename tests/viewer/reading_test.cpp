// What the viewer takes from its file, whatever the file holds: the title, the sizes as read,
// the cells the grid holds, the colours used; and that the panel shows exactly that.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/picture_file.h"
#include "tests/viewer/panel_mask.h"
#include "tests/viewer/viewer_run.h"
#include "viewer/info_panel.h"

namespace {

using viewer_test::PictureFile;
using viewer_test::ViewerRun;

// Takes the sizes as text, so that a case can give a line that is no plain number, such as "abc"
// or " 2". Cells are left to the caller to append.
std::string Header(const std::string& title, const std::string& width, const std::string& height) {
  return title + "\r\n" + width + "\r\n" + height + "\r\n";
}

// One file and what the viewer must make of it. The colours used include 0 and the 26 that stands
// for missing cells. dataSize is text because it is compared as drawn in the panel: width times
// height kept to signed 32 bits, so it can be negative.
struct Case {
  const char* what;
  std::string file;
  std::string title;
  std::int32_t width, height;
  std::int32_t used;
  const char* dataSize;
  // Cells to look at in the grid and on the screen: x, y, colour.
  std::vector<std::array<int, 3>> cells;
};

// Cells the file is too short for read as 26: "Half" holds 5, 6 and 5, so its fourth cell is 26
// and three colours are used. A 26 within the file is a cell like any other and ends nothing: in
// "All", x 11, y 2 gives 16 * 1 + 10 = 26, and the cells after it are still expected, up to 255.
std::vector<Case> Cases() {
  std::string longTitle(300, 'T');
  // Changing letters show that the first 255 characters are kept, which a run of one letter could
  // not tell from any other 255.
  for (int i = 0; i < 300; ++i) longTitle[static_cast<std::size_t>(i)] = static_cast<char>('A' + i % 26);
  std::string wide = Header("W", "300", "2");
  // Row 1 repeats 1 to 7 and row 2 is all 100, eight colours in all. Column 241 of row 1 is k =
  // 240, so 1 + 240 % 7 = 3. If columns 242 to 300 were not skipped in the file, row 2 would start
  // with leftovers of row 1 instead of 100.
  for (int k = 0; k < 600; ++k) wide += static_cast<char>(k < 300 ? 1 + k % 7 : 100);
  // The data sizes of the huge cases follow from the low 32 bits: 2147483647 squared is 2^62 -
  // 2^32 + 1, which leaves 1, and 65536 squared is 2^32, which leaves 0. A data size of 0
  // therefore does not mean an empty picture: the 65536 case still shows its cells.
  return {
      {"all cells colour 0", PictureFile("Zero", 3, 2, [](int, int) { return 0; }), "Zero", 3, 2, 1, "6",
       {{1, 1, 0}, {3, 2, 0}}},
      {"cut after line 3", Header("Cut", "2", "2"), "Cut", 2, 2, 1, "4",
       {{1, 1, 26}, {2, 1, 26}, {1, 2, 26}, {2, 2, 26}}},
      {"cut inside the cells", Header("Half", "2", "2") + "\x05\x06\x05", "Half", 2, 2, 3, "4",
       {{1, 1, 5}, {2, 1, 6}, {1, 2, 5}, {2, 2, 26}}},
      {"every byte value, the line-end bytes too",
       PictureFile("All", 16, 16, [](int x, int y) { return 16 * (y - 1) + x - 1; }), "All", 16, 16, 256,
       "256", {{1, 1, 0}, {11, 1, 10}, {14, 1, 13}, {11, 2, 26}, {16, 16, 255}}},
      {"bytes after the last cell", Header("More", "1", "1") + "\x07\x08\x09", "More", 1, 1, 1, "1",
       {{1, 1, 7}}},
      {"a width that is not a number", Header("Abc", "abc", "2") + "\x05\x05", "Abc", 0, 2, 0, "0", {}},
      {"a trailing blank", Header("Blank", "2 ", "2") + "\x05\x05", "Blank", 0, 2, 0, "0", {}},
      {"a blank ahead and a hex height", Header("Hex", " 2", "$2") + "\x05\x06\x07\x08", "Hex", 2, 2, 4, "4",
       {{2, 2, 8}}},
      {"an empty file", "", "", 0, 0, 0, "0", {}},
      {"a 300-character line 1", longTitle + "\r\n1\r\n2\r\n\x03\x04", longTitle.substr(0, 255), 1, 2, 2, "2",
       {{1, 1, 3}, {1, 2, 4}}},
      {"negative sizes", Header("Neg", "-5", "3") + "\x05", "Neg", -5, 3, 0, "-15", {}},
      {"300 columns: the grid keeps 241 of each row", wide, "W", 300, 2, 8, "600",
       {{1, 1, 1}, {241, 1, 1 + 240 % 7}, {1, 2, 100}, {241, 2, 100}}},
      {"a size of 241 fills the grid's last column", PictureFile("Edge", 241, 1, [](int x, int) { return x == 241 ? 9 : 1; }),
       "Edge", 241, 1, 2, "241", {{240, 1, 1}, {241, 1, 9}}},
      {"2147483647 x 2147483647 with two bytes", Header("Huge", "2147483647", "2147483647") + "\x05\x06",
       "Huge", 2147483647, 2147483647, 3, "1", {{1, 1, 5}, {2, 1, 6}, {3, 1, 26}, {241, 1, 26}, {1, 2, 26}}},
      {"-2147483648 x 2", Header("Min", "-2147483648", "2"), "Min", INT32_MIN, 2, 0, "0", {}},
      {"a line 1 of 64 KiB", std::string(65536, 'K') + "\r\n1\r\n2\r\n\x03\x04", std::string(255, 'K'), 1, 2,
       2, "2", {{1, 1, 3}, {1, 2, 4}}},
      {"a line 1 one byte longer takes the rest of the file", std::string(65537, 'K') + "\r\n1\r\n2\r\n\x03\x04",
       std::string(255, 'K'), 0, 0, 0, "0", {}},
      {"65536 x 65536: the product's low 32 bits", Header("Wrap", "65536", "65536") + "\x01", "Wrap", 65536,
       65536, 2, "0", {{1, 1, 1}, {2, 1, 26}}},
  };
}

TEST(ViewerReading, TakesTitleSizesCellsAndColoursAsTheFileHoldsThem) {
  for (const Case& c : Cases()) {
    ViewerRun run;
    run.Put("case.zed", c.file);
    const pc::RunResult r = run.Run({"case.zed"});
    ASSERT_EQ(r.exitCode, 0) << c.what << ": " << r.error;
    const zed::viewer::ViewerState& s = *run.state;
    EXPECT_EQ(s.ViewTitle, c.title) << c.what;
    EXPECT_EQ(s.ViewWidth, c.width) << c.what;
    EXPECT_EQ(s.ViewHeight, c.height) << c.what;
    EXPECT_EQ(s.UsedColors, c.used) << c.what;
    // The real length, independent of the sizes the file claims: "Huge" has 30 header bytes and 2
    // cells, so 32 here while its data size is 1.
    EXPECT_EQ(s.FileBytes, static_cast<std::int64_t>(c.file.size())) << c.what;
    for (const auto& [x, y, colour] : c.cells) {
      EXPECT_EQ(s.ViewCells[x][y], colour) << c.what << " cell " << x << "," << y;
      EXPECT_EQ(run.screen().Pixel(30 + x, 30 + y), colour) << c.what << " pixel of " << x << "," << y;
    }
    // The grid's border column and row are never written.
    for (int i = 0; i <= 241; ++i) {
      EXPECT_EQ(s.ViewCells[0][i], 0) << c.what;
      EXPECT_EQ(s.ViewCells[i][0], 0) << c.what;
    }

    // The file is written during the test, so its date and time cannot be literals and come from
    // the stamp the viewer took. The other values come from the case.
    const auto expected = viewer_test::PanelInk(
        viewer_test::PanelLines({.name = "CASE.ZED",
                                 .date = zed::viewer::StampDate(s.FileStamp),
                                 .time = zed::viewer::StampTime(s.FileStamp),
                                 .fileSize = std::to_string(c.file.size()),
                                 .dataSize = c.dataSize,
                                 .used = std::to_string(c.used),
                                 .width = std::to_string(c.width),
                                 .height = std::to_string(c.height)}),
        c.title);
    EXPECT_EQ(viewer_test::PanelMismatches(run.screen(), expected), 0) << c.what;
  }
}

// The file as the editor saves a 40 x 40 picture: its own identification line as the title.
TEST(ViewerReading, ShowsA40By40PictureTheEditorWrote) {
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int x = 1; x <= 40; ++x)
    for (int y = 1; y <= 40; ++y) (*grid)[x][y] = static_cast<std::uint8_t>(x % 4 == 0 ? 0 : x + y);
  zed::picture::MemorySink sink;
  zed::picture::WritePictureFile(sink, *grid, 40, 40);
  ViewerRun run;
  run.Put("EDITED.ZED", std::string(sink.bytes().begin(), sink.bytes().end()));
  ASSERT_EQ(run.Run({"edited.zed"}).exitCode, 0);
  const zed::viewer::ViewerState& s = *run.state;
  EXPECT_EQ(s.ViewTitle, zed::picture::PictureFileHeader);
  // The colours the grid holds, counted apart from the viewer.
  std::set<int> colours;
  for (int x = 1; x <= 40; ++x)
    for (int y = 1; y <= 40; ++y) {
      colours.insert((*grid)[x][y]);
      EXPECT_EQ(run.screen().Pixel(30 + x, 30 + y), (*grid)[x][y]) << x << "," << y;
    }
  // The 1646 bytes are 1600 cells, two size lines of 4 bytes each and 38 bytes for the title line
  // with its CR LF.
  const auto ink = viewer_test::PanelInk(
      viewer_test::PanelLines({.name = "EDITED.ZED",
                               .date = zed::viewer::StampDate(s.FileStamp),
                               .time = zed::viewer::StampTime(s.FileStamp),
                               .fileSize = "1646",
                               .dataSize = "1600",
                               .used = std::to_string(colours.size()),
                               .width = "40",
                               .height = "40"}),
      std::string(zed::picture::PictureFileHeader));
  EXPECT_EQ(viewer_test::PanelMismatches(run.screen(), ink), 0);
}

// A size line that gives 0 or less reads nothing: the well is only its margins, and nothing of
// the picture is drawn.
TEST(ViewerReading, NoCellsShrinkTheWellToItsMargins) {
  ViewerRun run;
  // The 50 bytes of colour 5 are bait: had the viewer read cells in spite of the sizes, they could
  // show up in the well, which must be all 0.
  run.Put("a.zed", Header("Abc", "abc", "abc") + std::string(50, '\x05'));
  ASSERT_EQ(run.Run({"A.ZED"}).exitCode, 0);
  const pc::Screen& s = run.screen();
  // Bar(27, 27, 33, 33); the innermost ring runs along 27 and 35 over it.
  for (int y = 28; y <= 33; ++y)
    for (int x = 28; x <= 33; ++x) EXPECT_EQ(s.Pixel(x, y), 0) << x << "," << y;
  // Column 34 lies between the bar's last column, 33, and the ring's line at 35, so it has a
  // colour of its own.
  EXPECT_EQ(s.Pixel(34, 30), 23);
  EXPECT_EQ(s.Pixel(35, 30), 25);
  EXPECT_EQ(s.Pixel(39, 39), 24);  // ring 3's lit bottom-right corner
  EXPECT_EQ(s.Pixel(23, 23), 22);  // ring 3's shaded top-left corner
  EXPECT_EQ(s.Pixel(20, 20), 21);
}

}  // namespace
