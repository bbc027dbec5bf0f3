// zedconv --info for scripts: each file's statistics as text or, with --json, as one JSON array;
// images described by the picture zedconv would make of them; a file that cannot be read is
// one line on standard error and exit status 1, the others described all the same.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "tests/zedconv/conv_dir.h"
#include "tests/zedconv/image_files.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;

class FileInfo : public ConvDirTest {
 protected:
  // The file's last write at 5 March 1996, 09:07:04 local time.
  void Stamp(const std::string& name) {
    std::tm t{};
    t.tm_year = 96;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 4;
    t.tm_isdst = -1;
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&t));
    std::filesystem::last_write_time(dir / name, std::chrono::file_clock::from_sys(moment));
  }
};

TEST_F(FileInfo, TextAndJsonOfAPictureAnImageAndAFileThatIsNotThere) {
  Put("PIC.ZED", PictureBytes(3, 2, {1, 2, 2, 3, 3, 3}));
  ASSERT_EQ(Conv({"PIC.ZED", "big.gif", "--scale", "2"}).code, 0);
  // 6 x 4 pixels is taken a pixel a cell unless the scale is given.
  Stamp("PIC.ZED");
  Stamp("big.gif");
  const std::string gifBytes = std::to_string(Get("big.gif").size());
  ConvRun r = Conv({"--info", "PIC.ZED", "missing.zed", "big.gif", "--scale", "2"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: missing.zed: no such file\n");
  EXPECT_EQ(r.out,
            "File name: PIC.ZED\n"
            "Format: picture file\n"
            "Title: ZEDcells 256 colors picture, ver 2.3\n"
            "Create date: 05/03/1996\n"
            "Create time: 09:07:04\n"
            "File size: 50 bytes\n"
            "Data size: 6 bytes\n"
            "Colors number: 256 colors\n"
            "Used: 3 colors\n"
            "Horizontal size: 3 pixels\n"
            "Vertical size: 2 pixels\n"
            "\n"
            "File name: BIG.GIF\n"
            "Format: GIF image of 6 x 4 pixels, 2 x 2 a cell\n"
            "Title: \n"
            "Create date: 05/03/1996\n"
            "Create time: 09:07:04\n"
            "File size: " + gifBytes + " bytes\n"
            "Data size: 6 bytes\n"
            "Colors number: 256 colors\n"
            "Used: 3 colors\n"
            "Horizontal size: 3 pixels\n"
            "Vertical size: 2 pixels\n");
  r = Conv({"--info", "--json", "PIC.ZED", "big.gif"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "[\n"
            "  {\"file\": \"PIC.ZED\", \"name\": \"PIC.ZED\", \"format\": \"picture\", \"title\": \"ZEDcells 256 "
            "colors picture, ver 2.3\", \"date\": \"1996-03-05\", \"time\": \"09:07:04\", \"fileBytes\": 50, "
            "\"dataBytes\": 6, \"usedColors\": 3, \"width\": 3, \"height\": 2},\n"
            "  {\"file\": \"big.gif\", \"name\": \"BIG.GIF\", \"format\": \"gif\", \"imageWidth\": 6, \"imageHeight\": 4, "
            "\"scale\": 1, \"date\": \"1996-03-05\", \"time\": \"09:07:04\", \"fileBytes\": " + gifBytes +
            ", \"dataBytes\": 24, \"usedColors\": 3, \"width\": 6, \"height\": 4}\n"
            "]\n");
  r = Conv({"--info", "--json", "missing.zed"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "[]\n") << "still an array a script can read";
}

// Titles are text of code page 866: as UTF-8, their quotes, backslashes and control characters
// escaped in JSON, the control characters shown as "?" in text.
TEST_F(FileInfo, TitlesAreWrittenSafely) {
  Put("T.ZED", testing_support::PictureFile(1, 1, "x", "\x8F\xE0\xA8 \"q\" \\ \x1b[31m\x7f"));
  ConvRun r = Conv({"--info", "T.ZED"});
  EXPECT_NE(r.out.find("\nTitle: При \"q\" \\ ?[31m?\n"), std::string::npos) << r.out;
  r = Conv({"--info", "--json", "T.ZED"});
  EXPECT_NE(r.out.find("\"title\": \"При \\\"q\\\" \\\\ \\u001b[31m\\u007f\""), std::string::npos) << r.out;
}

TEST_F(FileInfo, AnImageZedconvCannotTakeIsOneLine) {
  Put("wide.bmp", testing_support::MakeBmp({40, 241, 1, 1, 24, 0, 0, {}, {}, std::vector<std::uint8_t>(724), 0}));
  Put("OK.ZED", PictureBytes(1, 1, {4}));
  const ConvRun r = Conv({"--info", "wide.bmp", "OK.ZED"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: wide.bmp: the image is 241 x 1 pixels; a picture has at most 240 x 240 cells\n");
  EXPECT_TRUE(r.out.starts_with("File name: OK.ZED\n")) << r.out;
}

}  // namespace
