// The viewer's screen: background, the two bevels with their drawing order, the divider, the
// picture at one pixel per cell, and the file's date and time in the panel.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "hosts/headless/png_dump.h"
#include "tests/viewer/panel_mask.h"
#include "tests/viewer/viewer_run.h"
#include "viewer/info_panel.h"

namespace {

using viewer_test::PictureFile;
using viewer_test::ViewerRun;

int Cell(int x, int y) { return (x * 7 + y * 13) % 256; }

// W x H = 7 x 4, so the well's right and bottom edges lie apart from its left and top ones.
class SmallPictureScreen : public ::testing::Test {
 protected:
  static constexpr int W = 7, H = 4;
  void SetUp() override {
    run.Put("p.zed", PictureFile("Small", W, H, Cell));
    ASSERT_EQ(run.Run({"P.ZED"}).exitCode, 0);
  }
  ViewerRun run;
};

TEST_F(SmallPictureScreen, BevelsTakeTheirColoursWithTheShadedLineWinningEachMeeting) {
  const pc::Screen& s = run.screen();
  struct Pixel { int x, y; std::uint8_t colour; const char* what; };
  const Pixel pixels[] = {
      // The screen bevel: lit top and left, shaded bottom and right, 8 rings.
      {0, 0, 23, "ring 0, top-left"},
      {3, 3, 24, "ring 3, top-left"},
      {6, 300, 25, "ring 6, left edge"},
      {1023 - 3, 3, 22, "ring 3, top-right: the shaded right edge came later"},
      {3, 767 - 3, 22, "ring 3, bottom-left: the shaded bottom came later"},
      {1023 - 6, 767 - 6, 23, "ring 6, bottom-right"},
      {1023, 767, 21, "ring 0, bottom-right"},
      {8, 8, 23, "inside the screen bevel: background"},
      // The well: shaded top and left, lit bottom and right.
      {20, 20, 21, "well ring 0, top-left"},
      {W + 42, 20, 21, "well ring 0, top-right: the shaded top came later"},
      {20, H + 42, 21, "well ring 0, bottom-left: the shaded left came later"},
      {W + 42, H + 42, 23, "well ring 0, bottom-right"},
      {W + 42 - 4, H + 42 - 4, 24, "well ring 4, bottom-right"},
      {W + 42 - 6, 30, 25, "well ring 6, right edge"},
      {24, 30, 22, "well ring 4, left edge"},
      {27, 27, 23, "well ring 7, top-left"},
      {27, 31, 23, "well ring 7, left edge over the black bar"},
      {31, 27, 23, "well ring 7, top edge over the black bar"},
      {W + 35, 31, 25, "well ring 7, right edge"},
      {31, H + 35, 25, "well ring 7, bottom edge"},
      {W + 34, 31, 23, "column W + 34 keeps the background"},
      {31, H + 34, 23, "row H + 34 keeps the background"},
      {W + 34, H + 34, 23, "their meeting keeps it too"},
      {28, 28, 0, "the black margin of the well"},
      {30, 30 + H, 0, "the black margin left of the last row"},
      {W + 33, H + 33, 0, "the bar's last pixel"},
      {W + 43, 30, 23, "right of the well"},
      {30, H + 43, 23, "below the well"},
      // The divider.
      {490, 9, 23, "above the divider"},
      {490, 10, 22, "divider top"},
      {490, 757, 22, "divider bottom"},
      {490, 758, 23, "below the divider"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(s.Pixel(p.x, p.y), p.colour) << p.what << " (" << p.x << "," << p.y << ")";
  // The picture at one pixel per cell from (31, 31).
  for (int y = 1; y <= H; ++y)
    for (int x = 1; x <= W; ++x) EXPECT_EQ(s.Pixel(30 + x, 30 + y), Cell(x, y)) << x << "," << y;
}

TEST(LargestPictureScreen, CoversPixels31To270AndNothingCrossesTheDivider) {
  ViewerRun run;
  const std::string file = PictureFile("Big", 240, 240, Cell);
  run.Put("big.zed", file);
  ASSERT_EQ(run.Run({"BIG.ZED"}).exitCode, 0);
  const pc::Screen& s = run.screen();
  const std::string png = ::testing::TempDir() + "zedshow_240.png";
  EXPECT_TRUE(pc::WriteScreenPng(s, png));
  std::cout << "viewer screen: " << png << "\n";

  int bad = 0;
  for (int y = 31; y <= 270; ++y)
    for (int x = 31; x <= 270; ++x) bad += s.Pixel(x, y) != Cell(x - 30, y - 30);
  EXPECT_EQ(bad, 0);
  // The well's black margins around the picture, the background column inside the innermost ring,
  // and the lit right edge out to 282.
  for (int y = 28; y <= 273; ++y) {
    EXPECT_EQ(s.Pixel(30, y), 0) << y;
    EXPECT_EQ(s.Pixel(271, y), 0) << y;
    EXPECT_EQ(s.Pixel(273, y), 0) << y;
  }
  struct Pixel { int x, colour; };
  for (const Pixel& p : {Pixel{274, 23}, {275, 25}, {276, 25}, {277, 24}, {279, 24}, {280, 23}, {282, 23}})
    EXPECT_EQ(s.Pixel(p.x, 150), p.colour) << p.x;
  // Right of the divider stands the panel only.
  const auto expected = viewer_test::PanelInk(
      viewer_test::PanelLines({.name = "BIG.ZED",
                               .date = zed::viewer::StampDate(run.state->FileStamp),
                               .time = zed::viewer::StampTime(run.state->FileStamp),
                               .fileSize = std::to_string(file.size()),
                               .dataSize = "57600",
                               .used = std::to_string(run.state->UsedColors),
                               .width = "240",
                               .height = "240"}),
      "Big");
  EXPECT_EQ(viewer_test::PanelMismatches(s, expected), 0);
  int behindPanel = 0;
  for (int y = 8; y <= 759; ++y)
    for (int x = 491; x <= 1015; ++x)
      behindPanel += !expected[static_cast<std::size_t>(y * pc::kScreenWidth + x)] && s.Pixel(x, y) != 23;
  EXPECT_EQ(behindPanel, 0);
  // Between the well and the divider: background only.
  int strays = 0;
  for (int y = 8; y <= 759; ++y)
    for (int x = 283; x <= 489; ++x) strays += s.Pixel(x, y) != 23;
  EXPECT_EQ(strays, 0);
}

// Sizes far beyond the screen: the well and its bevel run off it, the screen's own bevel and the
// divider stand, and the panel is drawn over the well as it would be over a real one that large.
TEST(HostilePictureScreen, TheWellRunsOffTheScreenAndThePanelStillShows) {
  ViewerRun run;
  run.Put("h.zed", "Huge\r\n2147483647\r\n2147483647\r\n\x05");
  const pc::RunResult r = run.Run({"H.ZED"});
  ASSERT_EQ(r.exitCode, 0) << r.error;
  const pc::Screen& s = run.screen();
  EXPECT_EQ(s.Pixel(31, 31), 5);
  EXPECT_EQ(s.Pixel(32, 31), 26);
  EXPECT_EQ(s.Pixel(271, 271), 26);  // the last cell the grid holds
  EXPECT_EQ(s.Pixel(272, 272), 0);   // no cell stored: the well's black
  EXPECT_EQ(s.Pixel(1000, 700), 0);
  EXPECT_EQ(s.Pixel(27, 500), 23);   // ring 7 of the well, left edge
  EXPECT_EQ(s.Pixel(500, 27), 23);   // ring 7 of the well, top edge
  EXPECT_EQ(s.Pixel(490, 300), 22);  // the divider
  EXPECT_EQ(s.Pixel(1023, 767), 21); // the screen bevel
  EXPECT_EQ(s.Pixel(3, 3), 24);
}

// Sets the file's last-write time to a local date and time.
void Touch(const std::filesystem::path& path, int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&t));
  std::error_code ec;
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(moment), ec);
  ASSERT_FALSE(ec) << ec.message();
}

TEST(ViewerStamp, ShowsTheLastWriteDateAndTimeInTwoDigitForm) {
  struct Case { int year, month, day, hour, minute, second; const char* date; const char* time; };
  const Case cases[] = {
      {1996, 3, 5, 9, 7, 4, "05/03/1996", "09:07:04"},
      {2025, 12, 31, 23, 59, 58, "31/12/2025", "23:59:58"},
      {1980, 1, 1, 0, 0, 0, "01/01/1980", "00:00:00"},
  };
  for (const Case& c : cases) {
    ViewerRun run;
    const std::string file = PictureFile("Stamp", 2, 1, [](int, int) { return 3; });
    run.Put("s.zed", file);
    Touch(run.dir / "s.zed", c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_EQ(run.Run({"s.zed"}).exitCode, 0);
    const auto expected = viewer_test::PanelInk(
        viewer_test::PanelLines({.name = "S.ZED", .date = c.date, .time = c.time,
                                 .fileSize = std::to_string(file.size()), .dataSize = "2",
                                 .used = "1", .width = "2", .height = "1"}),
        "Stamp");
    EXPECT_EQ(viewer_test::PanelMismatches(run.screen(), expected), 0) << c.date << " " << c.time;
  }
}

TEST(PanelNumbers, DataSizeIsTheLow32BitsOfTheExactProduct) {
  struct Case { std::int32_t w, h, size; };
  const Case cases[] = {{40, 40, 1600},         {240, 240, 57600},       {0, 7, 0},
                        {-5, 3, -15},           {-5, -3, 15},            {65536, 65536, 0},
                        {100000, 100000, 1410065408}, {2147483647, 2147483647, 1},
                        {INT32_MIN, 1, INT32_MIN},    {INT32_MIN, -1, INT32_MIN}, {46341, 46341, -2147479015}};
  for (const Case& c : cases) EXPECT_EQ(zed::viewer::DataSize(c.w, c.h), c.size) << c.w << " x " << c.h;
}

}  // namespace

namespace {

// A desktop hands the viewer a full path: the file name line shows the file's own name, never a
// directory, and stays left of the screen's raised border however long the name; the window
// title has the path as given.
TEST(ViewerFileNameLine, ShowsTheOwnNameAndStopsBeforeTheBorder) {
  const std::string longName = "a-picture-with-a-name-far-too-long-for-the-panel-line-of-the-viewer.zed";
  struct Case {
    std::string rel;    // below the run's directory
    std::string shown;  // the line's beginning
  };
  const Case cases[] = {
      {"pictures/house.zed", "File name: HOUSE.ZED"},
      {"deep/" + longName, "File name: A-PICTURE-WITH"},
  };
  for (const Case& c : cases) {
    ViewerRun run;
    run.Put(c.rel, PictureFile("T", 2, 2, Cell));
    const std::string arg = (run.dir / c.rel).string();
    ASSERT_EQ(run.Run({arg}).exitCode, 0);
    EXPECT_EQ(zed::viewer::PanelLines(*run.state)[0].text.rfind(c.shown, 0), 0u) << c.rel;
    EXPECT_EQ(zed::viewer::PanelLines(*run.state)[0].text.find('/'), std::string::npos) << c.rel;
    EXPECT_EQ(run.host.windowTitle(), "ZEDshow - " + arg);
    // The border's rings keep their colours beside the line (colour 20 is the panel's text).
    const pc::Screen& s = run.screen();
    int overdrawn = 0, drawn = 0;
    for (int y = 10; y <= 45; ++y) {
      for (int x = 1016; x <= 1023; ++x) overdrawn += s.Pixel(x, y) == 20;
      for (int x = 500; x <= 1015; ++x) drawn += s.Pixel(x, y) == 20;
    }
    EXPECT_EQ(overdrawn, 0) << c.rel;
    EXPECT_GT(drawn, 0) << c.rel;
  }
}

}  // namespace
