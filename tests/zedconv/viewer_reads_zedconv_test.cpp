// What zedconv writes, the viewer shows; what the viewer shows of a file, zedconv --info prints.
#include <gtest/gtest.h>

#include <sstream>

#include "codepage/codepage.h"
#include "tests/viewer/viewer_run.h"
#include "tests/zedconv/with_the_programs.h"
#include "viewer/info_panel.h"
#include "viewer/view_screen.h"

namespace {

using testing_support::ZedconvWithTheProgramsTest;

TEST_F(ZedconvWithTheProgramsTest, TheViewerShowsAPngConvertedByZedconv) {
  ConvertTestPicture();
  // A failed ASSERT in the helper does not end this test by itself.
  if (HasFatalFailure()) return;

  viewer_test::ViewerRun view;
  // The viewer run has a directory of its own, so the converted file must be copied there first.
  std::filesystem::copy_file(dir / "ALL.ZED", view.dir / "ALL.ZED");
  const pc::RunResult shown = view.Run({"ALL.ZED"});
  EXPECT_EQ(shown.exitCode, 0);
  // x and y start at 1, so the first cell is expected one pixel right of and below kPictureOrigin.
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 17; ++x)
      ASSERT_EQ(view.screen().Pixel(zed::viewer::kPictureOrigin + x, zed::viewer::kPictureOrigin + y),
                Cell(x, y))
          << "cell " << x << "," << y;

}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --info prints the viewer's panel line for line (with the format after the name and the title
// on its line), on the files where its numbers are odd: no title, a long one and one of other
// letters, sizes that are no number, a file cut short (its colour 26 counted), every colour, a
// clipboard file, and a file of 3 GiB claiming more cells than a 32-bit size holds.
TEST(ZedconvInfo, PrintsWhatTheViewerShows) {
  std::string every;
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  const struct {
    const char* name;
    std::string bytes;
    std::uintmax_t size;  // 0: as it stands; else a hole up to this length
    std::string format = "picture file";
  } cases[] = {
      {"no title", "\r\n2\r\n2\r\nabcd", 0},
      {"a title of 300 characters", std::string(300, 'T') + "\r\n1\r\n1\r\nx", 0},
      {"a title in Cyrillic, a quote and a tab", "\x8F\xE0\xA8\xA2\xA5\xE2 \"\t\"\r\n1\r\n1\r\nx", 0},
      {"a width that is no number", "t\r\n40 \r\n3\r\nabc", 0},
      {"cut short", "t\r\n2\r\n2\r\n", 0},
      {"every colour", testing_support::PictureFile(16, 16, every), 0},
      {"a clipboard file", testing_support::PictureFile(3, 1, "abc", testing_support::kClipboardTitle), 0,
       "clipboard file"},
#ifndef _WIN32  // a file there is not sparse unless asked to be
      {"3 GiB, 2147483647 x 2 cells", "t\r\n2147483647\r\n2\r\n" + every, std::uintmax_t{3} << 30},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    viewer_test::ViewerRun view;
    view.Put("PIC.ZED", c.bytes);
    if (c.size) std::filesystem::resize_file(view.dir / "PIC.ZED", c.size);
    ASSERT_EQ(view.Run({"pic.zed"}).exitCode, 0);
    std::ostringstream out, err;
    const std::vector<std::string_view> args = {"--info", "pic.zed"};
    ASSERT_EQ(zed::conv::RunZedconv(args, view.dir, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::vector<std::string> printed = LinesOf(out.str());
    const auto panel = zed::viewer::PanelLines(*view.state);
    ASSERT_EQ(printed.size(), panel.size() + 1);
    EXPECT_EQ(printed[0], panel[0].text);
    EXPECT_EQ(printed[1], "Format: " + c.format);
    std::string title = pc::Cp866ToUtf8(view.state->ViewTitle);
    for (char& ch : title)
      if (ch == '\t') ch = '?';
    EXPECT_EQ(printed[2], "Title: " + title);
    for (std::size_t i = 2; i < panel.size(); ++i) EXPECT_EQ(printed[i + 1], panel[i].text);
  }
}

}  // namespace
