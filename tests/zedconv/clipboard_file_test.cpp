// The clipboard file: known by its identification line and read as a paste reads it (each side
// the low 8 bits of its number, cells read in step and beyond 240 left out); written by the
// name .TMP, or by --block under any picture name, as a cut writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zedconv/conv_dir.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::kClipboardTitle;
using testing_support::PictureBytes;
using testing_support::PictureFile;

class ClipboardFile : public ConvDirTest {};

TEST_F(ClipboardFile, ABlockIsReadAsAPasteReadsIt) {
  std::string rows250;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 250; ++x) rows250 += static_cast<char>(x < 240 ? 1 + y : 99);
  const struct {
    const char* name;
    std::string file;
    int width, height;
    std::vector<std::uint8_t> cells;
    std::string warning;  // after "zedconv: ZEDCELLS.TMP: warning: "
  } cases[] = {
      {"as a cut writes it", PictureFile(3, 2, std::string("\x1a\x0d\x0a\x00\x05\x06", 6), kClipboardTitle), 3, 2, {26, 13, 10, 0, 5, 6}, ""},
      {"a width of 300, whose low 8 bits are 44",
       std::string(kClipboardTitle) + "\r\n300\r\n1\r\n" + std::string(44, '\x07'), 44, 1, std::vector<std::uint8_t>(44, 7),
       "its width line says 300, read as 44 as a paste does"},
      {"a width of 250", std::string(kClipboardTitle) + "\r\n250\r\n2\r\n" + rows250, 240, 2,
       [] {
         std::vector<std::uint8_t> cells(240, 1);
         cells.resize(480, 2);
         return cells;
       }(),
       "its width is 250; the cells beyond 240 are left out"},
      {"cut short", PictureFile(2, 2, "\x09", kClipboardTitle), 2, 2, {9, 26, 26, 26},
       "the file holds 1 of 4 cells; the others get colour 26, as in the programs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("ZEDCELLS.TMP", c.file);
    const ConvRun r = Conv({"zedcells.tmp", "BLOCK.ZED"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, c.warning.empty() ? "" : "zedconv: zedcells.tmp: warning: " + c.warning + "\n");
    EXPECT_EQ(Get("BLOCK.ZED"), PictureBytes(c.width, c.height, c.cells));
  }
}

TEST_F(ClipboardFile, AnEmptyBlockIsRefused) {
  for (const char* width : {"0", "abc", "256"}) {
    SCOPED_TRACE(width);
    Put("ZEDCELLS.TMP", std::string(kClipboardTitle) + "\r\n" + width + "\r\n1\r\nxyz");
    const ConvRun r = Conv({"ZEDCELLS.TMP", "out.png"});
    EXPECT_EQ(r.code, 1);
    const std::string gives = std::string(width) == "abc" ? "0" : width;
    EXPECT_EQ(r.err, "zedconv: ZEDCELLS.TMP: an empty clipboard block (its width line gives " + gives + ")\n");
    EXPECT_FALSE(Has("out.png"));
  }
}

// A .TMP name makes a clipboard file, and --block makes one under a .zed name; a picture
// name without --block a picture file, even from a clipboard file.
TEST_F(ClipboardFile, WrittenByItsNameOrByBlock) {
  const std::vector<std::uint8_t> cells = {4, 5, 6};
  Put("PIC.ZED", PictureBytes(3, 1, cells));
  ASSERT_EQ(Conv({"PIC.ZED", "ZEDCELLS.TMP"}).code, 0);
  EXPECT_EQ(Get("ZEDCELLS.TMP"), PictureBytes(3, 1, cells, kClipboardTitle));
  ASSERT_EQ(Conv({"PIC.ZED", "pic.gif"}).code, 0);
  ASSERT_EQ(Conv({"pic.gif", "--block", "CLIP.ZED"}).code, 0);
  EXPECT_EQ(Get("CLIP.ZED"), PictureBytes(3, 1, cells, kClipboardTitle));
  ASSERT_EQ(Conv({"CLIP.ZED", "AGAIN.ZED"}).code, 0);
  EXPECT_EQ(Get("AGAIN.ZED"), PictureBytes(3, 1, cells));
  const ConvRun r = Conv({"PIC.ZED", "--block", "clip.png"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "zedconv: --block writes a clipboard file: its name ends in .tmp or .zed (zedconv --help shows how)\n");
}

}  // namespace
