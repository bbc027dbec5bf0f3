// The scales of the sizes the programs use against the places they write into: every text that
// a clearing bar later wipes must keep all its ink inside that bar, the key legend must stay in
// its column and lines, the logo in its box, the viewer's lines apart from each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/graph.h"
#include "tests/fonts/ink.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using namespace font_testing;
using testing_support::Rig;

class ScreenMap : public ::testing::Test {
 protected:
  template <typename F>
  void Run(F body) {
    rig_.Run([&] {
      StartWithFonts();
      body();
    });
  }
  Rig rig_;
};

struct StatusBox {
  int x, y;        // text position
  PixelRect bar;   // the bar that clears it
};

const StatusBox kNumberBoxes[] = {
    {907, 410, {908, 416, 950, 431}},  // column
    {967, 410, {968, 416, 1010, 431}}, // row
    {907, 440, {908, 446, 950, 461}},  // cell colour
    {907, 470, {908, 476, 950, 491}},  // current colour
};

TEST_F(ScreenMap, StatusNumbersStayInsideTheirClearingBars) {
  Run([] {
    for (const StatusBox& box : kNumberBoxes)
      for (const char* number : {"888", "240", "255", "100", "0", "1", "111", "999", "404"}) {
        const PixelRect ink = TextInk(GothicFont, 3, box.x, box.y, number);
        EXPECT_TRUE(Inside(ink, box.bar)) << number << " at (" << box.x << ", " << box.y
                                          << "): " << ink << ", bar " << box.bar;
      }
  });
}

// All four boxes have the same shape around their text position: bar from (x + 1, y + 6) to
// (x + 43, y + 21). Every number of up to three digits must fit it.
TEST_F(ScreenMap, EveryNumberOfUpToThreeDigitsFitsTheStatusBar) {
  Run([] {
    const StatusBox& box = kNumberBoxes[0];
    for (int n = 0; n <= 999; ++n) {
      const std::string text = std::to_string(n);
      const PixelRect ink = TextInk(GothicFont, 3, box.x, box.y, text);
      ASSERT_TRUE(Inside(ink, box.bar)) << text << ": " << ink;
    }
  });
}

// What a typed name can hold: up to eight of these, then ".ZED".
const std::string kNameCharacters = "-^_`#$%&'0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST_F(ScreenMap, FileNamesStayInsideTheNameBar) {
  const PixelRect nameBar{783, 101, 1022, 126};
  Run([&] {
    std::vector<std::string> names = {"(Untitled)", "WWWWWWWW.ZED", "MMMMMMMM.ZED",
                                      "%%%%%%%%.ZED", "########.ZED", "A.ZED"};
    for (char c : kNameCharacters) names.push_back(std::string(8, c) + ".ZED");
    for (const std::string& name : names) {
      const PixelRect ink = TextInk(GothicFont, 3, 786, 100, name);
      EXPECT_TRUE(Inside(ink, nameBar)) << name << ": " << ink;
    }
    // Typed text is echoed in the same place before ".ZED" is added.
    for (char c : kNameCharacters) {
      const PixelRect ink = TextInk(GothicFont, 3, 786, 100, std::string(8, c));
      EXPECT_TRUE(Inside(ink, nameBar)) << std::string(8, c) << ": " << ink;
    }
  });
}

TEST_F(ScreenMap, PictureSizesStayInsideTheSizeBars) {
  const PixelRect widthBar{783, 131, 901, 156}, heightBar{904, 131, 1022, 156};
  Run([&] {
    for (const char* number : {"240", "888", "1", "40", "007"}) {
      EXPECT_TRUE(Inside(TextInk(GothicFont, 3, 786, 130, number), widthBar)) << number;
      EXPECT_TRUE(Inside(TextInk(GothicFont, 3, 907, 130, number), heightBar)) << number;
    }
  });
}

TEST_F(ScreenMap, TheKeyLegendStaysInItsColumnAndLines) {
  const char* legend[] = {"N  New Pichure", "L  Load As",     "S  Save As",     "R  Save",
                          "E  Exit",        "F  Format",      "F1 Get Color",   "F2 ReChangeCol",
                          "F3 Line & Bar",  "F4 Fill Bar",    "F5 Paste",       "F6 Paste 90",
                          "F7 Paste 180",   "F8 Paste 270",   "F9 Cut Pichure", "-  Zoom (-)",
                          "+  Zoom (+)",    "Lk CurSpeed(-)", "Rk CurSpeed(+)", "Dk Color (-1)",
                          "Uk Color (+1)",  "PD Color (-24)", "PU Color (+24)"};
  Run([&] {
    for (int i = 0; i < 23; ++i) {
      const int y = 415 + 15 * i;
      const PixelRect ink = TextInk(SmallFont, 5, 788, y, legend[i]);
      // One pixel row of the 15 left blank, so that the brackets of neighbouring lines never
      // touch.
      EXPECT_TRUE(Inside(ink, {783, y, 899, y + 13})) << legend[i] << ": " << ink;
    }
  });
}

// The logo as the editor draws it: four passes, one pixel apart, of the script letters, then
// "Version" in the small font.
TEST_F(ScreenMap, TheLogoStaysInItsBoxAndItsPartsApart) {
  struct Part {
    const char* text;
    int font, size, x, y, passes;
  };
  const Part parts[] = {
      {"Z", ScriptFont, 7, 787, 5, 4},      {"E", ScriptFont, 7, 822, 5, 4},
      {"D", ScriptFont, 7, 861, 5, 4},      {"cells", ScriptFont, 7, 902, -27, 4},
      {"2.3", ScriptFont, 5, 955, 30, 4},   {"Version", SmallFont, 0, 907, 70, 1},
  };
  const PixelRect inside{783, 0, 1022, 84};
  Run([&] {
    std::vector<PixelRect> boxes;
    for (const Part& p : parts) {
      ClearScreen();
      SetColor(16);
      SetTextStyle(p.font, HorizDir, p.size);
      for (int i = 0; i < p.passes; ++i) OutTextXY(p.x + i, p.y, p.text);
      boxes.push_back(InkBox(Current().screen()));
      EXPECT_TRUE(Inside(boxes.back(), inside)) << p.text << ": " << boxes.back();
    }
    for (std::size_t a = 0; a < boxes.size(); ++a)
      for (std::size_t b = a + 1; b < boxes.size(); ++b)
        EXPECT_FALSE(Overlap(boxes[a], boxes[b]))
            << parts[a].text << " " << boxes[a] << " runs into " << parts[b].text << " " << boxes[b];
    // "cells" is written from above the screen; only its upper part may be lost.
    EXPECT_EQ(boxes[3].y1, 0);
    EXPECT_GT(boxes[3].y2, 15);
  });
}

const char* const kViewerLines[] = {
    "File name: C:\\PICTURES\\WWWWWWWW.ZED",
    "Title:",
    "Create date: 05/03/1996",
    "Create time: 09:07:04",
    "File size: 2147483647 bytes",
    "Data size: 57600 bytes",
    "Colors number: 256 colors",
    "Used: 256 colors",
    "Horizontal size: -2147483648 pixels",
    "Vertical size: -2147483648 pixels",
};

TEST_F(ScreenMap, TheViewerPanelLinesFitAndKeepApart) {
  Run([] {
    std::vector<PixelRect> lines;
    for (int i = 0; i < 10; ++i) {
      lines.push_back(TextInk(GothicFont, 0, 500, 15 + 35 * i, kViewerLines[i]));
      EXPECT_TRUE(Inside(lines.back(), {500, 0, 1015, 767})) << kViewerLines[i] << ": " << lines.back();
    }
    for (int i = 0; i + 1 < 10; ++i)
      EXPECT_LT(lines[i].y2, lines[i + 1].y1) << kViewerLines[i] << " touches the next line";
  });
}

// The title stands right of "Title:" and must clear the line below it, whatever it holds.
TEST_F(ScreenMap, TheViewerTitleStaysAboveTheNextLine) {
  Run([] {
    const PixelRect label = TextInk(GothicFont, 0, 500, 50, "Title:");
    const PixelRect next = TextInk(GothicFont, 0, 500, 85, "Create date: 05/03/1996");
    for (const char* title : {"ZEDcells picture file (Version 2.3)", "(|){}[]gjpqy WWWWWWWW",
                              "ZEDCELLS PICTURE FILE 1996"}) {
      const PixelRect ink = TextInk(GothicFont, 1, 610, 62, title);
      EXPECT_GT(ink.y1, label.y1) << title << ": " << ink;
      EXPECT_LT(ink.y2, next.y1) << title << ": " << ink << ", next line " << next;
      EXPECT_GT(ink.x1, label.x2) << title;
    }
    // A 255-character title runs off the right edge and is cut there.
    const PixelRect longest = TextInk(GothicFont, 1, 610, 62, std::string(255, 'W'));
    EXPECT_EQ(longest.x2, kScreenWidth - 1);
    EXPECT_LT(longest.y2, next.y1);
  });
}

}  // namespace
