#include "hosts/window/box_filter.h"

#include <algorithm>
#include <vector>

namespace pc {
namespace {

// One axis: `screenSize` screen pixels shown as `viewSize` output pixels. Lengths are counted in
// units of 1/viewSize of a screen pixel: screen pixel s spans [s * viewSize, (s + 1) * viewSize)
// and output pixel o spans [o * screenSize, (o + 1) * screenSize), so every overlap is a whole
// number and the weights of each output pixel add up to screenSize exactly.
class AxisCoverage {
 public:
  void Fit(int screenSize, int viewSize);
  int First(int o) const { return first_[static_cast<std::size_t>(o)]; }
  int Count(int o) const {
    return start_[static_cast<std::size_t>(o) + 1] - start_[static_cast<std::size_t>(o)];
  }
  const std::uint16_t* Weights(int o) const {
    return weights_.data() + start_[static_cast<std::size_t>(o)];
  }

 private:
  int screenSize_ = 0, viewSize_ = 0;
  std::vector<int> first_, start_;
  std::vector<std::uint16_t> weights_;  // at most min(screenSize, viewSize) each
};

void AxisCoverage::Fit(int screenSize, int viewSize) {
  if (screenSize == screenSize_ && viewSize == viewSize_) return;
  screenSize_ = screenSize;
  viewSize_ = viewSize;
  const auto n = static_cast<std::size_t>(viewSize);
  first_.resize(n);
  start_.resize(n + 1);
  weights_.clear();
  for (std::size_t o = 0; o < n; ++o) {
    const long lo = static_cast<long>(o) * screenSize, hi = lo + screenSize;
    first_[o] = static_cast<int>(lo / viewSize);
    start_[o] = static_cast<int>(weights_.size());
    for (long s = first_[o]; s * viewSize < hi; ++s) {
      const long from = std::max(lo, s * viewSize), to = std::min(hi, (s + 1) * viewSize);
      weights_.push_back(static_cast<std::uint16_t>(to - from));
    }
  }
  start_[n] = static_cast<int>(weights_.size());
}

// The output's four bytes summed two at a time, each in a 32-bit lane of a 64-bit word: bytes 0
// and 2 in one word, 1 and 3 in the other. A lane sums at most 255 x 1024 x 768 < 2^32, so one
// multiply-add weighs two channels and no lane carries into the next.
struct SplitPalette {
  std::array<std::uint64_t, 256> even, odd;
};

void Split(const PixelPalette& palette, SplitPalette& split) {
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint64_t v = palette[i];
    split.even[i] = (v & 0xFFu) | ((v >> 16) & 0xFFu) << 32;
    split.odd[i] = ((v >> 8) & 0xFFu) | ((v >> 24) & 0xFFu) << 32;
  }
}

// The weights of one output pixel add up to its area in units of both axes, 1024 x 768 =
// 3 x 2^18: a lane's sum divided by it, rounded, is its sum plus half of it shifted right by 18,
// then divided by 3. Both lanes of a word go at once.
constexpr std::uint64_t kHalfArea = std::uint64_t{kScreenWidth} * kScreenHeight / 2;
static_assert(std::uint64_t{kScreenWidth} * kScreenHeight == 3u << 18);
constexpr std::uint64_t kLanes10 = 0x000003FF000003FFu;
constexpr std::uint64_t kLanes8 = 0x000000FF000000FFu;

// The two rounded averages of a word's lanes, each in the low byte of its lane.
std::uint64_t LaneAverages(std::uint64_t sums) {
  // Each lane's sum is below 2^28: shifted, 10 bits remain (at most 765), and the bits the
  // shift brings down from the upper lane are masked away.
  const std::uint64_t shifted = ((sums + (kHalfArea | kHalfArea << 32)) >> 18) & kLanes10;
  // x / 3 as x * 2731 / 8192, exact for x < 768, each lane's product below 2^21.
  return ((shifted * 2731) >> 13) & kLanes8;
}

std::uint32_t Average(std::uint64_t even, std::uint64_t odd) {
  const std::uint64_t e = LaneAverages(even), o = LaneAverages(odd);
  return static_cast<std::uint32_t>(e | e >> 16 | o << 8 | o >> 8);
}

// A screen column of an output row whose pixels are not all one colour index.
constexpr std::uint16_t kMixed = 256;

struct Scratch {
  AxisCoverage across, down;
  SplitPalette palette;
  // For each screen column of one output row: the colour index of all the screen pixels it
  // covers in that column, or kMixed; then, for the mixed ones, their weighted sums down.
  std::vector<std::uint16_t> index = std::vector<std::uint16_t>(kScreenWidth);
  std::vector<std::uint64_t> even = std::vector<std::uint64_t>(kScreenWidth);
  std::vector<std::uint64_t> odd = std::vector<std::uint64_t>(kScreenWidth);
  std::vector<const std::uint8_t*> rows;
};

// Screen columns [from, to) of output row `oy`, each looked at down the screen rows it covers.
// The screen is mostly areas of one colour: a column of one index needs no sum of its own, and
// finding them first costs a comparison a pixel.
void SumDown(const Screen& screen, Scratch& s, int oy, int from, int to) {
  const int firstRow = s.down.First(oy), rows = s.down.Count(oy);
  const std::uint16_t* weight = s.down.Weights(oy);
  s.rows.resize(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) s.rows[static_cast<std::size_t>(r)] = screen.Row(firstRow + r);
  std::uint16_t* index = s.index.data();
  const std::uint8_t* row = s.rows[0];
  for (int x = from; x < to; ++x) index[x] = row[x];
  for (int r = 1; r < rows; ++r) {
    row = s.rows[static_cast<std::size_t>(r)];
    for (int x = from; x < to; ++x) index[x] = row[x] == index[x] ? index[x] : kMixed;
  }
  for (int x = from; x < to; ++x) {
    if (index[x] != kMixed) continue;
    std::uint64_t even = 0, odd = 0;
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t c = s.rows[static_cast<std::size_t>(r)][x];
      even += weight[r] * s.palette.even[c];
      odd += weight[r] * s.palette.odd[c];
    }
    s.even[static_cast<std::size_t>(x)] = even;
    s.odd[static_cast<std::size_t>(x)] = odd;
  }
}

// Output pixels [from, to) of the row looked at down, each summed across its screen columns.
void SumAcross(const Scratch& s, const PixelPalette& palette, int from, int to, std::uint32_t* dst) {
  const std::uint16_t* index = s.index.data();
  for (int ox = from; ox < to; ++ox) {
    const int first = s.across.First(ox), count = s.across.Count(ox);
    const std::uint16_t* weight = s.across.Weights(ox);
    const std::uint16_t one = index[first];
    bool same = one != kMixed;
    for (int k = 1; k < count; ++k) same = same && index[first + k] == one;
    if (same) {
      dst[ox] = palette[one];
      continue;
    }
    std::uint64_t even = 0, odd = 0;
    for (int k = 0; k < count; ++k) {
      const auto x = static_cast<std::size_t>(first + k);
      if (index[x] == kMixed) {
        even += weight[k] * s.even[x];
        odd += weight[k] * s.odd[x];
      } else {
        // A column of one colour: its weights down add up to the screen's height.
        const std::uint64_t w = std::uint64_t{weight[k]} * kScreenHeight;
        even += w * s.palette.even[index[x]];
        odd += w * s.palette.odd[index[x]];
      }
    }
    dst[ox] = Average(even, odd);
  }
}

// [from, to) of the output pixels overlapping screen pixels first..last along one axis.
void Overlapping(int first, int last, int viewSize, int screenSize, int& from, int& to) {
  from = static_cast<int>(static_cast<long>(first) * viewSize / screenSize);
  to = static_cast<int>((static_cast<long>(last + 1) * viewSize + screenSize - 1) / screenSize);
}

}  // namespace

bool Shrunk(const ViewRect& view) {
  return view.w > 0 && view.h > 0 && (view.w < kScreenWidth || view.h < kScreenHeight);
}

ViewRect ShrunkOutputArea(const ViewRect& view, PixelRect area) {
  if (area.Empty() || view.w <= 0 || view.h <= 0) return {};
  int left, right, top, bottom;
  Overlapping(area.x1, area.x2, view.w, kScreenWidth, left, right);
  Overlapping(area.y1, area.y2, view.h, kScreenHeight, top, bottom);
  return {view.x + left, view.y + top, right - left, bottom - top};
}

void ShrinkToOutput(const Screen& screen, PixelRect area, const ViewRect& view,
                    const PixelPalette& palette, std::uint32_t* out, int outPitchPixels) {
  const ViewRect o = ShrunkOutputArea(view, area);
  if (o.w <= 0 || o.h <= 0) return;
  // Kept from frame to frame: a frame of the host's thread allocates nothing (but after a
  // resize, once).
  static thread_local Scratch s;
  s.across.Fit(kScreenWidth, view.w);
  s.down.Fit(kScreenHeight, view.h);
  Split(palette, s.palette);
  const int left = o.x - view.x, right = left + o.w;
  const int fromColumn = s.across.First(left);
  const int toColumn = s.across.First(right - 1) + s.across.Count(right - 1);
  for (int oy = o.y - view.y; oy < o.y - view.y + o.h; ++oy) {
    SumDown(screen, s, oy, fromColumn, toColumn);
    SumAcross(s, palette, left, right, out + static_cast<long>(view.y + oy) * outPitchPixels + view.x);
  }
}

}  // namespace pc
