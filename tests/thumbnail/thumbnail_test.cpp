// The thumbnails of pictures: how a picture fits the size asked, and that every pixel is a whole
// cell in its exact palette colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "thumbnail/thumbnail.h"

namespace {

using zed::thumbnail::LayoutFor;
using zed::thumbnail::ThumbnailPng;

TEST(ThumbnailLayout, APictureFillsTheSizeByWholeCellsOrTakesEveryNthCell) {
  struct Case {
    int width, height, size;
    int scale, step, outWidth, outHeight;
  } const cases[] = {
      {240, 240, 128, 1, 2, 120, 120},  // too large: every second cell
      {240, 240, 256, 1, 1, 240, 240},  // fits once, never stretched by a fraction
      {240, 240, 512, 2, 1, 480, 480},
      {240, 240, 1024, 4, 1, 960, 960},
      {32, 32, 128, 4, 1, 128, 128},    // exactly fills it
      {48, 40, 128, 2, 1, 96, 80},      // the longer side decides
      {40, 48, 128, 2, 1, 80, 96},
      {240, 1, 100, 1, 3, 80, 1},       // a line of cells
      {239, 10, 128, 1, 2, 120, 5},     // odd sides round up, still within the size
      {1, 1, 1, 1, 1, 1, 1},
      {240, 240, 1, 1, 240, 1, 1},
      {5, 3, 4096, 819, 1, 4095, 2457},
  };
  for (const Case& c : cases) {
    const auto l = LayoutFor(c.width, c.height, c.size);
    EXPECT_EQ(l.scale, c.scale) << c.width << " x " << c.height << " at " << c.size;
    EXPECT_EQ(l.step, c.step) << c.width << " x " << c.height << " at " << c.size;
    EXPECT_EQ(l.width, c.outWidth) << c.width << " x " << c.height << " at " << c.size;
    EXPECT_EQ(l.height, c.outHeight) << c.width << " x " << c.height << " at " << c.size;
  }
}

TEST(ThumbnailLayout, NeverLargerThanTheSizeAsked) {
  for (int side : {1, 2, 7, 100, 129, 239, 240})
    for (int size : {1, 16, 127, 128, 255, 256, 512, 4096}) {
      const auto l = LayoutFor(side, std::max(1, side / 3), size);
      EXPECT_LE(std::max(l.width, l.height), size) << side << " at " << size;
      EXPECT_GE(l.width, 1);
      EXPECT_GE(l.height, 1);
    }
}

// Cells that differ from every neighbour, so that a cell taken from the wrong place shows.
std::unique_ptr<zed::picture::CellGrid> Pattern(int width, int height) {
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) (*grid)[x][y] = static_cast<std::uint8_t>(x * 7 + y * 31);
  return grid;
}

TEST(ThumbnailPng, EveryPixelIsItsCellsIndexInTheProgramsPalette) {
  struct Case {
    int width, height, size;
  } const cases[] = {{240, 240, 128}, {240, 240, 256}, {37, 23, 512}, {239, 5, 100}, {1, 1, 128}};
  for (const Case& c : cases) {
    const auto grid = Pattern(c.width, c.height);
    const auto l = LayoutFor(c.width, c.height, c.size);
    const pc::PngReadResult png = pc::DecodePng(ThumbnailPng(*grid, c.width, c.height, c.size), 4096, 4096);
    ASSERT_EQ(png.error, pc::PngError::None) << png.detail;
    ASSERT_EQ(png.image.width, l.width);
    ASSERT_EQ(png.image.height, l.height);
    ASSERT_TRUE(png.image.indexed);
    ASSERT_EQ(png.image.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      const pc::Rgb want = pc::DefaultPalette()[i];
      EXPECT_TRUE(png.image.palette[i].r == want.r && png.image.palette[i].g == want.g &&
                  png.image.palette[i].b == want.b) << "palette entry " << i;
    }
    int wrong = 0;
    for (int py = 0; py < l.height; ++py)
      for (int px = 0; px < l.width; ++px) {
        const std::uint8_t cell = (*grid)[px / l.scale * l.step + 1][py / l.scale * l.step + 1];
        wrong += png.image.indices[static_cast<std::size_t>(py) * l.width + px] != cell;
      }
    EXPECT_EQ(wrong, 0) << c.width << " x " << c.height << " at " << c.size;
  }
}

}  // namespace
