#include "png_to_cells.h"

#include <array>

#include "nearest_color.h"

namespace zed {
namespace {

// What each index of an indexed image becomes. Indices the file's palette does not have (a
// damaged file that libpng let through) become 0 like transparency.
std::array<std::uint8_t, 256> IndexMap(const pc::DecodedPng& image) {
  std::array<std::uint8_t, 256> map{};
  const bool keep = IsProgramPalette(image.palette);
  for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
    if (image.paletteAlpha[i] == 0) continue;
    map[i] = keep ? static_cast<std::uint8_t>(i) : NearestColor(image.palette[i]);
  }
  return map;
}

void CellsFromIndices(const pc::DecodedPng& image, CellGrid& grid) {
  const std::array<std::uint8_t, 256> map = IndexMap(image);
  const std::uint8_t* p = image.indices.data();
  for (int y = 1; y <= image.height; ++y) {
    for (int x = 1; x <= image.width; ++x) grid[x][y] = map[*p++];
  }
}

void CellsFromRgba(const pc::DecodedPng& image, CellGrid& grid) {
  NearestColorFinder nearest;
  const std::uint8_t* p = image.rgba.data();
  for (int y = 1; y <= image.height; ++y) {
    for (int x = 1; x <= image.width; ++x, p += 4) {
      grid[x][y] = p[3] == 0 ? 0 : nearest(pc::Rgb{p[0], p[1], p[2]});
    }
  }
}

}  // namespace

void CellsFromPng(const pc::DecodedPng& image, CellGrid& grid) {
  if (image.indexed) {
    CellsFromIndices(image, grid);
  } else {
    CellsFromRgba(image, grid);
  }
}

}  // namespace zed
