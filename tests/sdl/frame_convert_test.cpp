#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frame_convert.h"
#include "palette.h"

namespace {

using namespace pc;

constexpr std::uint32_t kUntouched = 0x12345678;

// Every pixel a different index, so a shifted row or column shows.
std::unique_ptr<Screen> Pattern() {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s->Row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  return s;
}

TEST(ConvertToArgb, ConvertsARectangleIntoAPitchedBufferAndNothingAroundIt) {
  const auto screen = Pattern();
  struct Case {
    PixelRect area;
    int pitch;
  };
  const Case cases[] = {
      {{0, 0, kScreenWidth - 1, kScreenHeight - 1}, kScreenWidth},  // a whole frame
      {{10, 20, 10, 20}, 1},                                        // one pixel
      {{5, 3, 40, 9}, 50},                                          // pitch wider than the area
      {{1000, 760, 1023, 767}, 24},                                 // the last corner, tight
      {{0, 700, 1023, 700}, 1030},                                  // one full row
  };
  for (const Case& c : cases) {
    const int w = c.area.x2 - c.area.x1 + 1, h = c.area.y2 - c.area.y1 + 1;
    // One spare row below, to catch writes past the last one.
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(c.pitch) * (h + 1), kUntouched);
    ConvertToArgb(*screen, c.area, buf.data(), c.pitch);
    for (int y = 0; y <= h; ++y) {
      for (int x = 0; x < c.pitch; ++x) {
        const std::uint32_t got = buf[static_cast<std::size_t>(y) * c.pitch + x];
        if (y < h && x < w) {
          const std::uint8_t index = screen->Pixel(c.area.x1 + x, c.area.y1 + y);
          ASSERT_EQ(got, DefaultPaletteArgb()[index])
              << "area at " << c.area.x1 << "," << c.area.y1 << " pixel " << x << "," << y;
        } else {
          ASSERT_EQ(got, kUntouched) << "wrote outside the area at " << x << "," << y;
        }
      }
    }
  }
}

TEST(ConvertToArgb, UsesTheDefaultPaletteWithFullAlpha) {
  auto screen = std::make_unique<Screen>();
  const std::uint8_t indices[] = {0, 1, 4, 14, 15, 31, 40, 255};
  for (int i = 0; i < 8; ++i) screen->Row(0)[i] = indices[i];
  std::uint32_t out[8];
  ConvertToArgb(*screen, {0, 0, 7, 0}, out, 8);
  for (int i = 0; i < 8; ++i) {
    const Rgb c = DefaultPalette()[indices[i]];
    const std::uint32_t want = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    EXPECT_EQ(out[i], want) << "index " << int(indices[i]);
  }
}

TEST(ConvertToArgb, AnEmptyAreaWritesNothing) {
  const auto screen = Pattern();
  std::uint32_t out[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
  ConvertToArgb(*screen, {kScreenWidth, kScreenHeight, -1, -1}, out, 4);
  for (std::uint32_t v : out) EXPECT_EQ(v, kUntouched);
}

}  // namespace
