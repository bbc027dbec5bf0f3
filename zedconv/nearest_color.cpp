#include "zedconv/nearest_color.h"

#include <algorithm>

namespace zed::conv {
namespace {

// RGB space is cut into cubic boxes. For each box we keep the palette entries that can be the
// nearest to some colour inside it: every entry whose nearest point of the box is no farther
// than the farthest point of the box is from some entry (the bound). The true nearest entry,
// and every entry tied with it, pass that test, so a search of the list in index order finds
// exactly what a search of all 256 would. A box's list is found from the list of the larger box
// holding it, which already holds every possible answer; the bound taken from that list is
// still a true bound.
int Square(int v) { return v * v; }

// Squared distance from channel value c to the nearest and farthest value of [lo, hi].
// Both without branches: boxes are tried against every entry, and which side an entry lies on
// follows no pattern a branch predictor could learn.
int NearSq(int c, int lo, int hi) { return Square(std::max({0, lo - c, c - hi})); }
int FarSq(int c, int lo, int hi) { return Square(std::max(c - lo, hi - c)); }

struct Box {
  int r0, g0, b0, side;
  int Near(const PaletteCandidate& e) const {
    return NearSq(e.r, r0, r0 + side - 1) + NearSq(e.g, g0, g0 + side - 1) +
           NearSq(e.b, b0, b0 + side - 1);
  }
  int Far(const PaletteCandidate& e) const {
    return FarSq(e.r, r0, r0 + side - 1) + FarSq(e.g, g0, g0 + side - 1) +
           FarSq(e.b, b0, b0 + side - 1);
  }
};

// Appends to `out` the entries of `from` (in index order) that may be nearest inside `box`.
void Narrow(std::span<const PaletteCandidate> from, const Box& box,
            std::vector<PaletteCandidate>& out) {
  int bound = 1 << 30;
  for (const PaletteCandidate& e : from) bound = std::min(bound, box.Far(e));
  for (const PaletteCandidate& e : from) {
    if (box.Near(e) <= bound) out.push_back(e);
  }
}

// The palette's distinct colours, each at its first index: a later duplicate never wins.
std::vector<PaletteCandidate> DistinctEntries() {
  const auto& pal = pc::DefaultPalette();
  std::vector<PaletteCandidate> distinct;
  for (int i = 0; i < 256; ++i) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const PaletteCandidate& d) {
      return d.r == pal[i].r && d.g == pal[i].g && d.b == pal[i].b;
    });
    if (!seen) distinct.push_back({pal[i].r, pal[i].g, pal[i].b, static_cast<std::uint8_t>(i)});
  }
  return distinct;
}

// The lists of one level of boxes, `perSide` boxes along each channel.
struct Level {
  int perSide = 0;
  std::vector<std::uint32_t> first;  // box k's list is entries[first[k] .. first[k + 1])
  std::vector<PaletteCandidate> entries;

  int Side() const { return 256 / perSide; }
  int IndexOf(int r, int g, int b) const {
    const int s = Side();
    return ((r / s) * perSide + g / s) * perSide + b / s;
  }
  std::span<const PaletteCandidate> List(int k) const {
    return {entries.data() + first[k], entries.data() + first[k + 1]};
  }
};

// Each level from the one above it: 4 x 4 x 4 boxes from the whole palette, then 8 x 8 x 8.
Level BuildLevel(int perSide, const Level* coarser, std::span<const PaletteCandidate> all) {
  Level level;
  level.perSide = perSide;
  const int side = level.Side();
  for (int r = 0; r < 256; r += side) {
    for (int g = 0; g < 256; g += side) {
      for (int b = 0; b < 256; b += side) {
        level.first.push_back(static_cast<std::uint32_t>(level.entries.size()));
        Narrow(coarser ? coarser->List(coarser->IndexOf(r, g, b)) : all, {r, g, b, side},
               level.entries);
      }
    }
  }
  level.first.push_back(static_cast<std::uint32_t>(level.entries.size()));
  return level;
}

const Level& MiddleLevel() {
  static const Level middle = [] {
    const std::vector<PaletteCandidate> all = DistinctEntries();
    const Level top = BuildLevel(4, nullptr, all);
    return BuildLevel(8, &top, all);
  }();
  return middle;
}

std::uint8_t SearchList(std::span<const PaletteCandidate> list, pc::Rgb c) {
  // The distance (at most 3 x 255 x 255, 18 bits) above the index: the least key is the nearest
  // entry, and of equally near ones the lowest index. One plain minimum, which the compiler runs
  // several entries at a time.
  int best = 1 << 30;
  for (const PaletteCandidate& e : list) {
    const int d = Square(e.r - c.r) + Square(e.g - c.g) + Square(e.b - c.b);
    best = std::min(best, (d << 8) | e.index);
  }
  return static_cast<std::uint8_t>(best & 0xFF);
}

}  // namespace

std::uint8_t NearestColor(pc::Rgb c) {
  const Level& middle = MiddleLevel();
  return SearchList(middle.List(middle.IndexOf(c.r, c.g, c.b)), c);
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

NearestColorFinder::NearestColorFinder() { first_.fill(-1); }

std::uint8_t NearestColorFinder::operator()(pc::Rgb c) {
  if (!remember_) return Search(c);
  const std::uint32_t key = 0x01000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  const std::uint32_t slot = ((key * 2654435761u) >> 20) & (kSlots - 1);
  if (keys_[slot] != key) {
    keys_[slot] = key;
    values_[slot] = Search(c);
    ++missed_;
  }
  if (++asked_ == 8192) remember_ = missed_ < asked_ / 2;
  return values_[slot];
}

std::uint8_t NearestColorFinder::Search(pc::Rgb c) {
  constexpr int kSide = 16;
  const int k = ((c.r / kSide) * 16 + c.g / kSide) * 16 + c.b / kSide;
  if (first_[k] < 0) {
    const Level& middle = MiddleLevel();
    first_[k] = static_cast<std::int32_t>(candidates_.size());
    const Box box{c.r / kSide * kSide, c.g / kSide * kSide, c.b / kSide * kSide, kSide};
    Narrow(middle.List(middle.IndexOf(c.r, c.g, c.b)), box, candidates_);
    count_[k] = static_cast<std::uint8_t>(candidates_.size() - first_[k]);
  }
  return SearchList({candidates_.data() + first_[k], count_[k]}, c);
}

}  // namespace zed::conv
