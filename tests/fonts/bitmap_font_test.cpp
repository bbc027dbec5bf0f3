// The 8 x 8 bitmap font (font 0).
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

// Clears first, so the returned pixels belong to this text alone, and leaves the text on the
// screen for Lit and InkBox to examine. Graphics must already be started. Each pixel is an index,
// y * kScreenWidth + x.
std::vector<int> Drawn(int size, int x, int y, std::string_view text) {
  ClearScreen();
  SetColor(15);
  SetTextStyle(DefaultFont, HorizDir, size);
  OutTextXY(x, y, text);
  return InkPixels(Current().screen());
}

bool Lit(int x, int y) { return Current().screen().Pixel(x, y) != 0; }

TEST(BitmapFont, DrawsItsDotsFromTheTopLeftCorner) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    Drawn(1, 100, 50, "T");
    // The bar of the T spans the top row, its stem runs down the middle.
    for (int x = 101; x <= 105; ++x) EXPECT_TRUE(Lit(x, 50)) << x;
    EXPECT_FALSE(Lit(100, 50));
    EXPECT_FALSE(Lit(106, 50));
    for (int y = 51; y <= 56; ++y) EXPECT_TRUE(Lit(103, y)) << y;
    EXPECT_FALSE(Lit(102, 53));
    EXPECT_FALSE(Lit(103, 57)) << "nothing on the descender row";
    EXPECT_EQ(InkBox(Current().screen()).x1, 101);

    Drawn(1, 100, 50, "g");  // the descender uses the last row
    EXPECT_EQ(InkBox(Current().screen()).y2, 57);
    Drawn(1, 100, 50, "_");
    const PixelRect underline = InkBox(Current().screen());
    EXPECT_EQ(underline.x1, 100);
    EXPECT_EQ(underline.x2, 107);
    EXPECT_EQ(underline.y1, 57);
  });
}

TEST(BitmapFont, EveryPrintableCharacterHasItsOwnGlyph) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    std::vector<std::vector<int>> seen;
    // Starts at 33 because the space, 32, has no ink and is checked apart. Drawing every character
    // at one spot makes equal pixel lists mean equal shapes.
    for (int c = 33; c <= 126; ++c) {
      const std::vector<int> pixels = Drawn(1, 100, 50, std::string(1, char(c)));
      EXPECT_FALSE(pixels.empty()) << "code " << c;
      const PixelRect ink = InkBox(Current().screen());
      EXPECT_TRUE(Inside(ink, {100, 50, 107, 57})) << "code " << c << ": " << ink;
      for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NE(pixels, seen[i]) << "codes " << c << " and " << 33 + i << " look alike";
      // One entry per pass keeps index i in step with code 33 + i in the message above.
      seen.push_back(pixels);
    }
    EXPECT_TRUE(Drawn(1, 100, 50, " ").empty());
  });
}

// Size n turns every dot into an n x n block and every cell into 8n x 8n; size 0 is size 1.
TEST(BitmapFont, SizeScalesTheDots) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    const std::string text = "Ag%";
    const std::vector<int> one = Drawn(1, 10, 20, text);
    EXPECT_EQ(Drawn(0, 10, 20, text), one);
    for (int n : {2, 3, 5}) {
      std::vector<int> expected;
      for (int p : one) {
        // Take off the origin (10, 20) to get the dot's place in the text. At size 3, dot (2, 1)
        // then fills x 16 to 18 and y 23 to 25.
        const int x = p % kScreenWidth - 10, y = p / kScreenWidth - 20;
        for (int dy = 0; dy < n; ++dy)
          for (int dx = 0; dx < n; ++dx)
            expected.push_back((20 + y * n + dy) * kScreenWidth + 10 + x * n + dx);
      }
      // The blocks were added dot by dot, so their rows interleave; the comparison needs them in
      // screen order.
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Drawn(n, 10, 20, text), expected) << "size " << n;
    }
  });
}

TEST(BitmapFont, BytesWithoutAGlyphKeepTheirCell) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    const std::vector<int> spaced = Drawn(2, 10, 20, "A A");
    for (int c : {0, 9, 127, 128, 200, 255}) {
      std::string text = "A A";
      // Replacing the space in place keeps the length at three even for byte 0. The second A shows
      // that the cell is kept: at size 2 it starts at 10 + 2 * 16 = 42.
      text[1] = static_cast<char>(c);
      EXPECT_EQ(Drawn(2, 10, 20, text), spaced) << "byte " << c;
    }
  });
}

TEST(BitmapFont, ClipsAtTheScreenEdges) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    // At size 3 the first cell spans x 1020 to 1043 and y 760 to 783, across both edges.
    Drawn(3, 1020, 760, "HH");
    EXPECT_EQ(InkBox(Current().screen()).x2, kScreenWidth - 1);
    EXPECT_EQ(InkBox(Current().screen()).y2, kScreenHeight - 1);
    // Both cells lie wholly off the screen, so ink here could only come from coordinates that
    // wrapped.
    EXPECT_TRUE(Drawn(1, -100, -100, "HH").empty());
  });
}

}  // namespace
