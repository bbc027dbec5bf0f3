// zedconv --thumbnail as a file manager runs it: names as the file system spells them, the
// sizes asked, a picture read as the editor loads it, nothing written for a file it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "png/png_reader.h"
#include "tests/zedconv/conv_dir.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::EveryColour;
using testing_support::PictureBytes;
using testing_support::PictureFile;

class ThumbnailMode : public ConvDirTest {
 protected:
  pc::PngReadResult Thumbnail(const std::string& name) {
    return pc::DecodePng(GetBytes(name), 8192, 8192);
  }
};

TEST_F(ThumbnailMode, EachSizeAskedGivesAThumbnailWithinIt) {
  Put("BIG.ZED", PictureBytes(240, 240, EveryColour(240, 240)));
  Put("SMALL.ZED", PictureBytes(48, 40, EveryColour(48, 40)));
  struct Case {
    const char* picture;
    const char* size;
    int width, height;
  } const cases[] = {
      {"BIG.ZED", "128", 120, 120}, {"BIG.ZED", "256", 240, 240},  {"BIG.ZED", "512", 480, 480},
      {"SMALL.ZED", "128", 96, 80}, {"SMALL.ZED", "256", 240, 200}, {"SMALL.ZED", "512", 480, 400},
  };
  for (const Case& c : cases) {
    const auto run = Conv({"--thumbnail", c.size, "--", (dir / c.picture).string(), (dir / "t.png").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const pc::PngReadResult png = Thumbnail("t.png");
    ASSERT_EQ(png.error, pc::PngError::None) << png.detail;
    EXPECT_EQ(png.image.width, c.width) << c.picture << " at " << c.size;
    EXPECT_EQ(png.image.height, c.height) << c.picture << " at " << c.size;
  }
}

// A file manager hands over paths of any spelling, code page 866 or not; nothing is looked up
// by letter case, and a name after "--" is never an option.
TEST_F(ThumbnailMode, NamesAreTakenAsTheFileSystemSpellsThem) {
  const std::string picture = PictureBytes(2, 1, {5, 13});
  Put("Zeichnung ü €.ZED", picture);
  Put("-pic.ZED", picture);
  Put("lower.zed", picture);
  for (const char* name : {"Zeichnung ü €.ZED", "-pic.ZED"}) {
    const auto run = Conv({"--thumbnail=64", "--", name, "Vorschau ü.png"});
    EXPECT_EQ(run.code, 0) << name << ": " << run.err;
    const pc::PngReadResult png = Thumbnail("Vorschau ü.png");
    ASSERT_EQ(png.error, pc::PngError::None) << name;
    EXPECT_EQ(png.image.width, 64);
    EXPECT_EQ(png.image.indices.front(), 5);
    EXPECT_EQ(png.image.indices.back(), 13);
  }
  const auto run = Conv({"--thumbnail", "64", "LOWER.ZED", "t.png"});
  EXPECT_EQ(run.code, 1);
  EXPECT_FALSE(Has("t.png"));
}

// Thunar's tumbler makes the output file itself and reads it through the descriptor it keeps:
// the thumbnail must be in that very file, not in a new one renamed over its name.
TEST_F(ThumbnailMode, AnOutputFileThatExistsIsWrittenInPlace) {
  Put("PIC.ZED", PictureBytes(2, 1, {5, 13}));
  Put("made-by-the-file-manager.png", "");
  const int held = ::open((dir / "made-by-the-file-manager.png").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const auto run = Conv({"--thumbnail", "128", "PIC.ZED", "made-by-the-file-manager.png"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::uint8_t> seen(64 * 1024);
  seen.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(held, seen.data(), seen.size()))));
  ::close(held);
  EXPECT_EQ(seen, GetBytes("made-by-the-file-manager.png"));
  EXPECT_EQ(pc::DecodePng(seen, 256, 256).image.width, 128);
  // Anything else standing there is no file to write.
  std::filesystem::create_directory(dir / "folder.png");
  EXPECT_EQ(Conv({"--thumbnail", "128", "PIC.ZED", "folder.png"}).code, 1);
}

TEST_F(ThumbnailMode, APictureIsReadAsTheEditorLoadsIt) {
  // Cut short: the missing cells are colour 26. Wider than 240: read 240 cells a row.
  Put("SHORT.ZED", PictureFile(4, 4, "\x01\x02"));
  ASSERT_EQ(Conv({"--thumbnail", "4", "SHORT.ZED", "short.png"}).code, 0);
  const auto shortPng = Thumbnail("short.png");
  ASSERT_EQ(shortPng.image.indices.size(), 16u);
  EXPECT_EQ(shortPng.image.indices[0], 1);
  EXPECT_EQ(shortPng.image.indices[1], 2);
  EXPECT_TRUE(std::all_of(shortPng.image.indices.begin() + 2, shortPng.image.indices.end(),
                          [](std::uint8_t c) { return c == 26; }));
  Put("WIDE.ZED", PictureFile(300, 1, std::string(300, '\x07')));
  ASSERT_EQ(Conv({"--thumbnail", "240", "WIDE.ZED", "wide.png"}).code, 0);
  EXPECT_EQ(Thumbnail("wide.png").image.width, 240);
}

TEST_F(ThumbnailMode, AFileTheEditorRefusesGetsNoThumbnailAndTheOutputStays) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  } const cases[] = {
      {"empty", "", "its width is 0"},
      {"a PNG", "\x89PNG\r\n\x1a\n", "its width is 0"},
      {"width 0", PictureFile(0, 5, ""), "its width is 0"},
      {"height -3", PictureFile(5, -3, ""), "its height is -3"},
      {"width 40000", PictureFile(40000, 1, "x"), "its width is 40000"},
      {"a line of 70,000 bytes", std::string(70000, 'a'), "a line runs past 64 KiB"},
  };
  for (const Case& c : cases) {
    Put("BAD.ZED", c.bytes);
    Put("out.png", "kept");
    const auto run = Conv({"--thumbnail", "128", "BAD.ZED", "out.png"});
    EXPECT_EQ(run.code, 1) << c.what;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(Get("out.png"), "kept") << c.what;
    EXPECT_EQ(List(), (std::set<std::string>{"BAD.ZED", "out.png"})) << c.what << ": a temporary left";
  }
}

TEST_F(ThumbnailMode, WhatIsNotUnderstoodOrCannotBeDone) {
  Put("PIC.ZED", PictureBytes(2, 1, {5, 13}));
  struct Case {
    std::vector<std::string_view> args;
    int code;
  } const cases[] = {
      {{"--thumbnail", "0", "PIC.ZED", "t.png"}, 2},
      {{"--thumbnail", "4097", "PIC.ZED", "t.png"}, 2},
      {{"--thumbnail", "big", "PIC.ZED", "t.png"}, 2},
      {{"--thumbnail", "128", "--scale", "2", "PIC.ZED", "t.png"}, 2},
      {{"--thumbnail", "128", "PIC.ZED"}, 2},
      {{"--thumbnail", "128", "NONE.ZED", "t.png"}, 1},
      {{"--thumbnail", "128", "PIC.ZED", "PIC.ZED"}, 1},     // the input itself
      {{"--thumbnail", "128", "PIC.ZED", "no/dir/t.png"}, 1},
  };
  for (const Case& c : cases) {
    const auto run = Conv(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_FALSE(Has("t.png"));
  }
  EXPECT_EQ(Get("PIC.ZED"), PictureBytes(2, 1, {5, 13}));
}

}  // namespace
