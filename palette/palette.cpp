#include "palette/palette.h"

namespace pc {
namespace {

std::uint8_t Widen(int v6) { return static_cast<std::uint8_t>((v6 << 2) | (v6 >> 4)); }

// One block of 24 hues running blue, magenta, red, yellow, green, cyan and back towards blue,
// built from five channel levels lo < ... < hi.
void AddHueBlock(std::array<Rgb, 256>& p, int& next, const int (&v)[5]) {
  const int lo = v[0], hi = v[4];
  auto put = [&](int r, int g, int b) { p[next++] = {Widen(r), Widen(g), Widen(b)}; };
  for (int k = 0; k < 4; ++k) put(v[k], lo, hi);      // blue -> magenta
  for (int k = 4; k > 0; --k) put(hi, lo, v[k]);      // magenta -> red
  for (int k = 0; k < 4; ++k) put(hi, v[k], lo);      // red -> yellow
  for (int k = 4; k > 0; --k) put(v[k], hi, lo);      // yellow -> green
  for (int k = 0; k < 4; ++k) put(lo, hi, v[k]);      // green -> cyan
  for (int k = 4; k > 0; --k) put(lo, v[k], hi);      // cyan -> blue
}

std::array<Rgb, 256> BuildPalette() {
  std::array<Rgb, 256> p{};
  static const int kEga[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},   {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63},  {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) p[i] = {Widen(kEga[i][0]), Widen(kEga[i][1]), Widen(kEga[i][2])};

  static const int kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) p[16 + i] = {Widen(kGrey[i]), Widen(kGrey[i]), Widen(kGrey[i])};

  // Three intensities, each at high, medium and low saturation.
  static const int kLevels[9][5] = {
      {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  int next = 32;
  for (const auto& levels : kLevels) AddHueBlock(p, next, levels);
  // 248..255 stay black.
  return p;
}

}  // namespace

const std::array<Rgb, 256>& DefaultPalette() {
  static const std::array<Rgb, 256> palette = BuildPalette();
  return palette;
}

const std::array<std::uint32_t, 256>& DefaultPaletteArgb() {
  static const std::array<std::uint32_t, 256> argb = [] {
    std::array<std::uint32_t, 256> a{};
    const auto& p = DefaultPalette();
    for (int i = 0; i < 256; ++i)
      a[i] = 0xFF000000u | (std::uint32_t{p[i].r} << 16) | (std::uint32_t{p[i].g} << 8) | p[i].b;
    return a;
  }();
  return argb;
}

}  // namespace pc
