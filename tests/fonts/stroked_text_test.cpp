// Drawing text with stroked fonts: placement, advance, scale, clipping, and the glyph repertoire
// of the linked fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "pc/fonts/fontgen/font_builder.h"
#include "pc/graph.h"
#include "pc/private/raster.h"
#include "tests/fonts/ink.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using namespace font_testing;
using testing_support::Rig;

constexpr int kFixtureFont = 7;

// A font small enough to know every pixel it draws: strokes straight down the middle of I and
// N, N one unit wider than I, a lone point for the full stop, and nothing in between, so 'A'
// and the rest are codes inside the table that the font lacks. Size n scales by (n + 1) / 2.
std::vector<std::uint8_t> FixtureImage() {
  fontgen::GlyphTable t;
  t[' '] = fontgen::Glyph{-3, 3, {}};
  t['.'] = fontgen::Glyph{-2, 2, {{{0, 9}}}};
  t['I'] = fontgen::Glyph{-5, 5, {{{0, -10}, {0, 10}}}};
  t['N'] = fontgen::Glyph{-5, 6, {{{0, -10}, {0, 10}}}};
  fontgen::FaceMetrics m;
  m.number = kFixtureFont;
  m.cellTop = -10;
  for (int s = 0; s < 11; ++s) m.scales[s] = 500 * (s + 1);
  return fontgen::EncodeFontImage(m, t);
}

struct Column {
  int x, y1, y2;
};

std::vector<int> PixelsOfColumns(const std::vector<Column>& columns) {
  std::vector<int> out;
  for (const Column& c : columns)
    for (int y = std::max(c.y1, 0); y <= c.y2; ++y) out.push_back(y * kScreenWidth + c.x);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<int> Drawn(int font, int size, int x, int y, std::string_view text) {
  ClearScreen();
  SetColor(15);
  SetTextStyle(font, HorizDir, size);
  OutTextXY(x, y, text);
  return InkPixels(Current().screen());
}

class FixtureFont : public ::testing::Test {
 protected:
  template <typename F>
  void Run(F body) {
    rig_.Run([&] {
      pc::StartSvgaGraphics();
      ASSERT_EQ(RegisterBGIfont(FixtureImage()), kFixtureFont);
      body();
    });
  }
  Rig rig_;
};

// (x, y) is the top of the character cell; a glyph's strokes start at its left edge from the pen.
TEST_F(FixtureFont, PlacesTheCellTopAtTheTextPositionAndAdvancesByTheEdges) {
  const struct {
    int size;
    const char* text;
    std::vector<Column> expected;
  } cases[] = {
      {1, "I", {{105, 50, 70}}},
      {1, "II", {{105, 50, 70}, {115, 50, 70}}},
      {3, "II", {{110, 50, 90}, {130, 50, 90}}},
      {0, "I", {{103, 50, 60}}},  // half a unit rounds away from the cell's corner
      {1, "I I", {{105, 50, 70}, {121, 50, 70}}},
      {1, ".", {{102, 69, 69}}},  // a lone point is one pixel
      {1, "I.", {{105, 50, 70}, {112, 69, 69}}},
  };
  Run([&] {
    for (const auto& c : cases)
      EXPECT_EQ(Drawn(kFixtureFont, c.size, 100, 50, c.text), PixelsOfColumns(c.expected))
          << "size " << c.size << " \"" << c.text << "\"";
  });
}

TEST_F(FixtureFont, CodesWithoutAGlyphDrawNothingAndAdvanceLikeTheSpace) {
  Run([] {
    const std::vector<int> spaced = Drawn(kFixtureFont, 1, 100, 50, "I I");
    // 'A' lies inside the font's table, 0x01 below it and 0xF0 above it.
    for (const std::string& text : {std::string("IAI"), std::string("I\x01I"), std::string("I\xF0I"),
                                   std::string("I\0I", 3)})
      EXPECT_EQ(Drawn(kFixtureFont, 1, 100, 50, text), spaced) << "byte " << int(static_cast<unsigned char>(text[1]));
  });
}

TEST_F(FixtureFont, SizesOutsideTheRangeDrawAsTheNearestOne) {
  Run([] {
    EXPECT_EQ(Drawn(kFixtureFont, 11, 100, 50, "II"), Drawn(kFixtureFont, 10, 100, 50, "II"));
    EXPECT_EQ(Drawn(kFixtureFont, 200, 100, 50, "II"), Drawn(kFixtureFont, 10, 100, 50, "II"));
    EXPECT_EQ(Drawn(kFixtureFont, -1, 100, 50, "II"), Drawn(kFixtureFont, 0, 100, 50, "II"));
    EXPECT_NE(Drawn(kFixtureFont, 10, 100, 50, "II"), Drawn(kFixtureFont, 9, 100, 50, "II"));
  });
}

// N advances 11 units, 5.5 pixels at size 0: rounding each advance on its own would carry the
// twentieth N ten pixels too far.
TEST_F(FixtureFont, RoundingDoesNotAccumulateAlongALine) {
  Run([] {
    Drawn(kFixtureFont, 0, 100, 50, std::string(20, 'N'));
    const PixelRect ink = InkBox(Current().screen());
    EXPECT_EQ(ink.x1, 103);
    EXPECT_EQ(ink.x2, 207);  // 100 + (5 + 19 * 11) / 2
  });
}

TEST_F(FixtureFont, StrokesClipAtTheScreenEdges) {
  Run([] {
    EXPECT_EQ(Drawn(kFixtureFont, 3, 100, -20, "I"), PixelsOfColumns({{110, 0, 20}}));
    EXPECT_EQ(Drawn(kFixtureFont, 1, 1015, 750, "II"), PixelsOfColumns({{1020, 750, 767}}));
    EXPECT_TRUE(Drawn(kFixtureFont, 1, -40, -40, "II").empty());
  });
}

// A text that runs over the top edge shows exactly the rows of the same text drawn lower down
// that fall on the screen (the logo writes "cells" this way).
TEST(StrokedText, ATextAboveTheTopEdgeShowsItsLowerPart) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    const std::vector<int> clipped = Drawn(ScriptFont, 7, 902, -27, "cells");
    const std::vector<int> whole = Drawn(ScriptFont, 7, 902, 300, "cells");
    std::vector<int> shifted;
    for (int p : whole) {
      const int y = p / kScreenWidth - 327;
      if (y >= 0) shifted.push_back(y * kScreenWidth + p % kScreenWidth);
    }
    EXPECT_FALSE(clipped.empty());
    EXPECT_LT(clipped.size(), whole.size()) << "part of the text must be cut off";
    EXPECT_EQ(clipped, shifted);
  });
}

struct FontUnderTest {
  const char* name;
  int number;
};
const FontUnderTest kFonts[] = {{"Small", SmallFont}, {"Gothic", GothicFont}, {"Script", ScriptFont}};

std::string Cp866Letters() {
  std::string s;
  for (int c = 128; c <= 175; ++c) s += static_cast<char>(c);  // А..Я а..п
  for (int c = 224; c <= 241; ++c) s += static_cast<char>(c);  // р..я Ё ё
  return s;
}

TEST(StrokedText, EveryPrintableCharacterAndCyrillicLetterHasInk) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    for (const FontUnderTest& f : kFonts) {
      for (int size : {0, 5}) {
        for (int c = 33; c <= 126; ++c)
          EXPECT_FALSE(TextInk(f.number, size, 300, 300, std::string(1, char(c))).Empty())
              << f.name << " size " << size << " code " << c;
        for (char c : Cp866Letters())
          EXPECT_FALSE(TextInk(f.number, size, 300, 300, std::string(1, c)).Empty())
              << f.name << " size " << size << " code " << int(static_cast<unsigned char>(c));
        EXPECT_TRUE(TextInk(f.number, size, 300, 300, " ").Empty()) << f.name;
      }
    }
  });
}

// Each letter comes from its own glyph: two codes drawing the same picture would mean one
// letter stands in the place of another.
TEST(StrokedText, NoTwoCyrillicLettersLookAlike) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    for (const FontUnderTest& f : kFonts) {
      std::set<std::vector<int>> seen;
      for (char c : Cp866Letters())
        EXPECT_TRUE(seen.insert(Drawn(f.number, 5, 300, 300, std::string(1, c))).second)
            << f.name << " code " << int(static_cast<unsigned char>(c));
    }
  });
}

TEST(StrokedText, TheComposedLettersMatchTheirModels) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    const std::string E = Utf8ToCp866("Е"), Yo = Utf8ToCp866("Ё"), e = Utf8ToCp866("е"),
                      yo = Utf8ToCp866("ё"), Ee = Utf8ToCp866("Э"), ee = Utf8ToCp866("э"),
                      a = Utf8ToCp866("а");
    for (const FontUnderTest& f : kFonts) {
      // Ё and ё: the letter itself plus ink above it only.
      for (const auto& [plain, dotted] : {std::pair{E, Yo}, std::pair{e, yo}}) {
        const std::vector<int> base = Drawn(f.number, 6, 300, 300, plain);
        const PixelRect baseBox = InkBox(Current().screen());
        const std::vector<int> withDots = Drawn(f.number, 6, 300, 300, dotted);
        const PixelRect dotsBox = InkBox(Current().screen());
        EXPECT_TRUE(std::includes(withDots.begin(), withDots.end(), base.begin(), base.end())) << f.name;
        for (int p : withDots) {
          if (!std::binary_search(base.begin(), base.end(), p)) {
            EXPECT_LT(p / kScreenWidth, baseBox.y1) << f.name << ": dot ink beside the letter";
          }
        }
        EXPECT_LT(dotsBox.y1, baseBox.y1) << f.name;
      }
      // э: Э brought down to the height of the other small letters, on the same baseline.
      const PixelRect capital = TextInk(f.number, 6, 300, 300, Ee);
      const PixelRect small = TextInk(f.number, 6, 300, 300, ee);
      const PixelRect other = TextInk(f.number, 6, 300, 300, a);
      EXPECT_EQ(small.y2, capital.y2) << f.name;
      EXPECT_NEAR(small.y1, other.y1, 1) << f.name;
      EXPECT_GT(small.y1, capital.y1) << f.name;
    }
  });
}

// Bytes that are neither printable ASCII nor a Cyrillic letter (control codes, DEL, the
// box-drawing block, the rest of the top) draw nothing and keep the width of a space.
TEST(StrokedText, BytesWithoutAGlyphAdvanceLikeASpace) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    for (const FontUnderTest& f : kFonts) {
      const std::vector<int> spaced = Drawn(f.number, 3, 100, 100, "A A");
      for (int c : {0, 1, 31, 127, 176, 200, 223, 242, 255}) {
        std::string text = "A A";
        text[1] = static_cast<char>(c);
        EXPECT_EQ(Drawn(f.number, 3, 100, 100, text), spaced) << f.name << " byte " << c;
      }
    }
  });
}

// Bigger sizes draw bigger text, in every font.
TEST(StrokedText, EachSizeIsLargerThanTheOneBefore) {
  Rig rig;
  rig.Run([] {
    StartWithFonts();
    for (const FontUnderTest& f : kFonts) {
      int lastWidth = 0, lastHeight = 0;
      for (int size = 0; size <= 10; ++size) {
        const PixelRect ink = TextInk(f.number, size, 10, 10, "MMMMMMMM|");
        const int width = ink.x2 - ink.x1, height = ink.y2 - ink.y1;
        EXPECT_GT(width, lastWidth) << f.name << " size " << size;
        EXPECT_GE(height, lastHeight) << f.name << " size " << size;
        lastWidth = width;
        lastHeight = height;
      }
    }
  });
}

}  // namespace
