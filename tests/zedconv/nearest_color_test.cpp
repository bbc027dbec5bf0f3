// Which palette colour stands for a colour from elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "palette/palette.h"
#include "zedconv/nearest_color.h"

namespace {

// The uint8_t channels promote to int before subtracting, so differences may be negative, and the
// largest sum, 3 * 255 * 255 = 195075, fits. Zero means the same colour.
int Distance(pc::Rgb a, pc::Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

TEST(NearestColor, EachPaletteColourIsItsFirstIndex) {
  const auto& pal = pc::DefaultPalette();
  for (int i = 0; i < 256; ++i) {
    // The search stops at i at the latest, since a colour is at distance 0 from itself. A repeated
    // colour stops sooner: for i = 31 it ends at 15.
    int first = 0;
    while (Distance(pal[first], pal[i]) != 0) ++first;
    EXPECT_EQ(zed::conv::NearestColor(pal[i]), first) << "colour of index " << i;
  }
  // The palette's blacks (0, 16, 248..255) and whites (15, 31) are one colour each.
  EXPECT_EQ(zed::conv::NearestColor({0, 0, 0}), 0);
  EXPECT_EQ(zed::conv::NearestColor({255, 255, 255}), 15);
}

TEST(NearestColor, PicksTheLeastSquaredDistanceAndTheLowerIndexOnATie) {
  // The tie, worked: (10, 10, 10) is 300 from both black and grey 17, so 0 wins; (11, 11, 11) is
  // 363 from black but 243 from the grey.
  const struct { pc::Rgb c; int want; const char* why; } cases[] = {
      {{250, 80, 90}, 12, "next to light red (255, 85, 85)"},
      {{3, 4, 160}, 1, "next to blue (0, 0, 170)"},
      {{10, 10, 10}, 0, "halfway between black (0) and grey 17 (20, 20, 20)"},
      {{11, 11, 11}, 17, "just past halfway"},
      {{84, 84, 86}, 8, "dark grey 8 (85, 85, 85), not the ramp's (81, 81, 81)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zed::conv::NearestColor(c.c), c.want) << c.why;
  }
}

TEST(NearestColor, AgreesWithAFullSearchOverASpreadOfColours) {
  const auto& pal = pc::DefaultPalette();
  // One finder serves the whole sweep, so its memory carries over from colour to colour and fills
  // up on the way.
  zed::conv::NearestColorFinder cached;
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 17) {
      for (int b = 0; b < 256; b += 7) {  // 10,656 colours, each asked twice: past 8192 questions the finder stops remembering
        const pc::Rgb c{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                        static_cast<std::uint8_t>(b)};
        int best = 0;
        // The strict < keeps the lower index on a tie, the rule NearestColor is held to.
        for (int i = 1; i < 256; ++i)
          if (Distance(pal[i], c) < Distance(pal[best], c)) best = i;
        ASSERT_EQ(zed::conv::NearestColor(c), best) << r << "," << g << "," << b;
        ASSERT_EQ(cached(c), best) << r << "," << g << "," << b;
        ASSERT_EQ(cached(c), best) << "asked again";
      }
    }
  }
}

TEST(IsProgramPalette, AcceptsThePaletteOrAnyLeadingPartOfItOnly) {
  const auto& pal = pc::DefaultPalette();
  const std::vector<pc::Rgb> full(pal.begin(), pal.end());
  EXPECT_TRUE(zed::conv::IsProgramPalette(full));
  EXPECT_TRUE(zed::conv::IsProgramPalette(std::span(full).first(16)));
  // No colours at all is refused, though it would trivially be a leading part.
  EXPECT_FALSE(zed::conv::IsProgramPalette({}));
  std::vector<pc::Rgb> changed = full;
  // Flipping the lowest bit changes green by exactly one, so a near match is not enough.
  changed[200].g ^= 1;
  EXPECT_FALSE(zed::conv::IsProgramPalette(changed));
  std::vector<pc::Rgb> swapped = full;
  // The same set of colours in another order is refused too, since cells refer to colours by
  // index.
  std::swap(swapped[1], swapped[2]);
  EXPECT_FALSE(zed::conv::IsProgramPalette(swapped));
}

}  // namespace
