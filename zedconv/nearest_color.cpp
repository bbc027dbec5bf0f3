#include "nearest_color.h"

namespace zed {
namespace {

// The palette as three channel planes, laid out so the distance loop runs over plain arrays.
struct Planes {
  std::array<std::int32_t, 256> r, g, b;
};

const Planes& PalettePlanes() {
  static const Planes planes = [] {
    Planes p{};
    const auto& pal = pc::DefaultPalette();
    for (int i = 0; i < 256; ++i) {
      p.r[i] = pal[i].r;
      p.g[i] = pal[i].g;
      p.b[i] = pal[i].b;
    }
    return p;
  }();
  return planes;
}

}  // namespace

std::uint8_t NearestColor(pc::Rgb c) {
  const Planes& p = PalettePlanes();
  std::array<std::int32_t, 256> d;
  for (int i = 0; i < 256; ++i) {
    const std::int32_t dr = p.r[i] - c.r, dg = p.g[i] - c.g, db = p.b[i] - c.b;
    d[i] = dr * dr + dg * dg + db * db;
  }
  int best = 0;
  for (int i = 1; i < 256; ++i) {
    if (d[i] < d[best]) best = i;
  }
  return static_cast<std::uint8_t>(best);
}

bool IsProgramPalette(std::span<const pc::Rgb> palette) {
  if (palette.empty() || palette.size() > 256) return false;
  const auto& ours = pc::DefaultPalette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const pc::Rgb a = palette[i], b = ours[i];
    if (a.r != b.r || a.g != b.g || a.b != b.b) return false;
  }
  return true;
}

std::uint8_t NearestColorCache::operator()(pc::Rgb c) {
  const std::uint32_t key = 0x01000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  const std::uint32_t slot = ((key * 2654435761u) >> 20) & (kSlots - 1);
  if (keys_[slot] != key) {
    keys_[slot] = key;
    values_[slot] = NearestColor(c);
  }
  return values_[slot];
}

}  // namespace zed
