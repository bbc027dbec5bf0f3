#include "zedconv/block_cells.h"

#include <algorithm>
#include <array>
#include <memory>

#include "zedconv/nearest_color.h"

namespace zed::conv {
namespace {

bool SameColour(pc::Rgb a, pc::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Whether a colour from elsewhere is one of the palette's own.
bool InPalette(pc::Rgb c, std::uint8_t nearest) { return SameColour(pc::DefaultPalette()[nearest], c); }

// What each index of an indexed image becomes. Indices the file's palette does not have (a
// damaged file that let them through) become 0 like transparency.
std::array<std::uint8_t, 256> IndexMap(const ImageHeader& image) {
  std::array<std::uint8_t, 256> map{};
  const bool keep = IsProgramPalette(image.palette);
  for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
    if (image.paletteAlpha[i] == 0) continue;
    map[i] = keep ? static_cast<std::uint8_t>(i) : NearestColor(image.palette[i]);
  }
  return map;
}

// A pixel's bytes as one value: the index, or R, G, B, A from the lowest byte up.
template <int kBytes>
std::uint32_t PixelValue(const std::uint8_t* p) {
  if constexpr (kBytes == 1) {
    return p[0];
  } else {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
  }
}

}  // namespace

// Every block's value is written before it is read; at a pixel a cell, each block's one pixel
// comes once, so there is nothing more to keep. (Left uninitialised as make_unique_for_overwrite
// would, which the page's C++ library lacks.)
BlockCells::BlockCells(int scale, int columns, int rows, int pixelBytes)
    : scale_(scale), columns_(columns), rows_(rows), pixelBytes_(pixelBytes),
      value_(new std::uint32_t[static_cast<std::size_t>(columns) * rows]),
      state_(scale == 1 ? 0 : static_cast<std::size_t>(columns) * rows, kUnseen) {}

void BlockCells::Take(const ImageRow& row) {
  if (pixelBytes_ == 1) {
    TakeAs<1>(row);
  } else {
    TakeAs<4>(row);
  }
}

template <int kBytes>
void BlockCells::TakeAs(const ImageRow& row) {
  const std::size_t first = static_cast<std::size_t>(row.y / scale_) * columns_;
  const std::uint8_t* p = row.pixels;
  if (scale_ == 1) {  // each pixel its own cell, one colour as it comes once
    std::uint32_t* cell = value_.get() + first + row.firstX;
    for (int i = 0; i < row.count; ++i, cell += row.step, p += kBytes) *cell = PixelValue<kBytes>(p);
    return;
  }
  for (int i = 0, x = row.firstX; i < row.count; ++i, x += row.step, p += kBytes) {
    const std::size_t k = first + static_cast<std::size_t>(x / scale_);
    const std::uint32_t v = PixelValue<kBytes>(p);
    if (state_[k] == kUnseen) {
      value_[k] = v;
      state_[k] = kOneColour;
    } else if (state_[k] == kOneColour && value_[k] != v) {
      state_[k] = kMixed;
      anyMixed_ = true;
    }
  }
}

std::optional<BlockPosition> BlockCells::FirstMixedBlock() const {
  if (!anyMixed_) return std::nullopt;
  for (std::size_t k = 0; k < state_.size(); ++k) {
    if (state_[k] == kMixed) {
      return BlockPosition{static_cast<int>(k % columns_) + 1, static_cast<int>(k / columns_) + 1};
    }
  }
  return std::nullopt;
}

int BlockCells::ToCells(const ImageHeader& image, picture::CellGrid& grid) const {
  const std::uint32_t* v = value_.get();
  if (image.indexed) {
    const std::array<std::uint8_t, 256> map = IndexMap(image);
    std::array<bool, 256> used{};
    for (int y = 1; y <= rows_; ++y) {
      for (int x = 1; x <= columns_; ++x, ++v) {
        grid[x][y] = map[*v & 0xFF];
        used[*v & 0xFF] = true;
      }
    }
    if (IsProgramPalette(image.palette)) return 0;
    std::vector<std::uint32_t> mapped;
    for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
      const pc::Rgb c = image.palette[i];
      if (used[i] && image.paletteAlpha[i] != 0 && !InPalette(c, map[i]))
        mapped.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
    }
    std::sort(mapped.begin(), mapped.end());
    return static_cast<int>(std::unique(mapped.begin(), mapped.end()) - mapped.begin());
  }
  NearestColorFinder nearest;
  std::vector<std::uint32_t> mapped;
  for (int y = 1; y <= rows_; ++y) {
    for (int x = 1; x <= columns_; ++x, ++v) {
      const pc::Rgb rgb{static_cast<std::uint8_t>(*v), static_cast<std::uint8_t>(*v >> 8),
                        static_cast<std::uint8_t>(*v >> 16)};
      const bool opaque = (*v >> 24) != 0;
      grid[x][y] = opaque ? nearest(rgb) : 0;
      if (opaque && !InPalette(rgb, grid[x][y])) mapped.push_back(*v & 0xFFFFFF);
    }
  }
  std::sort(mapped.begin(), mapped.end());
  return static_cast<int>(std::unique(mapped.begin(), mapped.end()) - mapped.begin());
}

}  // namespace zed::conv
