// A picture file read as the editor loads it, for the readers outside the programs.
#include "picture/picture_load.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/picture_file_bytes.h"

namespace {

using zed::picture::LoadRefusal;
using zed::picture::LoadPictureFile;

zed::picture::LoadedPicture Load(std::string_view bytes, zed::picture::CellGrid& grid) {
  zed::picture::MemorySource source(bytes);
  return LoadPictureFile(source, grid);
}

TEST(LoadPictureFile, SettlesTheSidesAsTheEditorAndRefusesWhatItRefuses) {
  struct Case {
    const char* what;
    std::string bytes;
    LoadRefusal refusal;
    int width, height;
    std::int64_t fromFile;
  } const cases[] = {
      {"a whole picture", testing_support::PictureFile(3, 2, "abcdef"), LoadRefusal::None, 3, 2, 6},
      {"cut short", testing_support::PictureFile(3, 2, "ab"), LoadRefusal::None, 3, 2, 2},
      {"300 wide", testing_support::PictureFile(300, 1, std::string(300, 'x')), LoadRefusal::None, 240, 1, 240},
      {"height 32767", testing_support::PictureFile(1, 32767, "x"), LoadRefusal::None, 1, 240, 1},
      {"empty", "", LoadRefusal::BadWidth, 0, 0, 0},
      {"width 32768", testing_support::PictureFile(32768, 1, "x"), LoadRefusal::BadWidth, 0, 0, 0},
      {"height 0", testing_support::PictureFile(1, 0, "x"), LoadRefusal::BadHeight, 0, 0, 0},
      {"a title past 64 KiB", std::string(70000, 'a') + "\r\n1\r\n1\r\nx", LoadRefusal::LineTooLong, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto grid = std::make_unique<zed::picture::CellGrid>();
    const auto p = Load(c.bytes, *grid);
    EXPECT_EQ(p.refusal, c.refusal) << c.what;
    EXPECT_EQ(p.width, c.width) << c.what;
    EXPECT_EQ(p.height, c.height) << c.what;
    EXPECT_EQ(p.cellsFromFile, c.fromFile) << c.what;
  }
}

// The largest file any reading takes in whole: three lines each of the longest length read (a
// number line is read for its first 255 characters, the rest skipped) and the largest picture's
// cells. Cut at kMostBytesLoaded it loads as it does whole.
TEST(LoadPictureFile, NothingPastTheMostBytesLoadedIsEverRead) {
  const std::size_t longest = zed::picture::kMaxLineLength;
  const std::string side = std::string(252, ' ') + "240" + std::string(longest - 255, 'x') + "\r\n";
  std::string file = std::string(longest, 'T') + "\r\n" + side + side;
  for (int i = 0; i < 240 * 240; ++i) file += static_cast<char>(i % 251);
  ASSERT_EQ(file.size(), zed::picture::kMostBytesLoaded);
  file += "more bytes that change nothing";
  auto whole = std::make_unique<zed::picture::CellGrid>();
  auto cut = std::make_unique<zed::picture::CellGrid>();
  const auto a = Load(file, *whole);
  const auto b = Load(std::string_view(file).substr(0, zed::picture::kMostBytesLoaded), *cut);
  ASSERT_TRUE(a.loaded());
  EXPECT_EQ(a.width, 240);
  EXPECT_EQ(b.cellsFromFile, 240 * 240);
  EXPECT_TRUE(*whole == *cut);
}

}  // namespace
