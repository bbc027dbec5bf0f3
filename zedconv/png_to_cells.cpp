/*
 * Turns decoded PNG pixels into palette cells, and handles images whose cells are drawn as square
 * blocks of pixels. Indexed images go through a 256-entry map built once from their palette, while
 * RGBA images have each pixel that is not fully transparent searched for its nearest colour.
 * FirstMixedBlock and ScaledDown work on either form through PixelBytes and PixelData, so an
 * enlarged image can be checked, then shrunk, then given to CellsFromPng.
 */
#include "zedconv/png_to_cells.h"

#include <algorithm>
#include <array>

#include "zedconv/nearest_color.h"

namespace zed::conv {
namespace {

// What each index of an indexed image becomes. Indices the file's palette does not have (a
// damaged file that libpng let through) become 0 like transparency.
std::array<std::uint8_t, 256> IndexMap(const pc::DecodedPng& image) {
  std::array<std::uint8_t, 256> map{};
  // Decided for the palette as a whole: one differing entry sends every visible index through
  // NearestColor. Keeping the indices matters for colours the palette holds twice, as NearestColor
  // would fold the later index into the first.
  const bool keep = IsProgramPalette(image.palette);
  for (std::size_t i = 0; i < image.palette.size() && i < 256; ++i) {
    // paletteAlpha is read at each palette index, so it must be at least as long as the palette.
    if (image.paletteAlpha[i] == 0) continue;
    map[i] = keep ? static_cast<std::uint8_t>(i) : NearestColor(image.palette[i]);
  }
  return map;
}

void CellsFromIndices(const pc::DecodedPng& image, picture::CellGrid& grid) {
  const std::array<std::uint8_t, 256> map = IndexMap(image);
  const std::uint8_t* p = image.indices.data();
  for (int y = 1; y <= image.height; ++y) {
    // The grid is column first and 1-based, while the pixels come row by row from 0.
    for (int x = 1; x <= image.width; ++x) grid[x][y] = map[*p++];
  }
}

void CellsFromRgba(const pc::DecodedPng& image, picture::CellGrid& grid) {
  NearestColorFinder nearest;
  const std::uint8_t* p = image.rgba.data();
  for (int y = 1; y <= image.height; ++y) {
    for (int x = 1; x <= image.width; ++x, p += 4) {
      // Only alpha 0 counts as transparent; a pixel with alpha 1 is matched by its colour as if
      // opaque.
      grid[x][y] = p[3] == 0 ? 0 : nearest(pc::Rgb{p[0], p[1], p[2]});
    }
  }
}

}  // namespace

void CellsFromPng(const pc::DecodedPng& image, picture::CellGrid& grid) {
  if (image.indexed) {
    CellsFromIndices(image, grid);
  } else {
    CellsFromRgba(image, grid);
  }
}

namespace {

// The pixel's bytes: one index, or R, G, B, A.
int PixelBytes(const pc::DecodedPng& image) { return image.indexed ? 1 : 4; }

const std::uint8_t* PixelData(const pc::DecodedPng& image) {
  return image.indexed ? image.indices.data() : image.rgba.data();
}

}  // namespace

std::optional<BlockPosition> FirstMixedBlock(const pc::DecodedPng& image, int scale) {
  const std::size_t bytes = static_cast<std::size_t>(PixelBytes(image));
  const std::uint8_t* data = PixelData(image);
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bytes;
  const std::size_t blockBytes = static_cast<std::size_t>(scale) * bytes;
  for (int by = 0; by < image.height / scale; ++by) {
    // With RGBA, width 6 and scale 3, rowBytes is 24 and blockBytes 12, so block bx 1, by 1 starts
    // at byte 1 * 3 * 24 + 12 = 84.
    const std::uint8_t* top = data + static_cast<std::size_t>(by) * scale * rowBytes;
    for (int bx = 0; bx < image.width / scale; ++bx) {
      const std::uint8_t* corner = top + static_cast<std::size_t>(bx) * blockBytes;
      for (int y = 0; y < scale; ++y) {
        const std::uint8_t* row = corner + static_cast<std::size_t>(y) * rowBytes;
        bool same = true;
        // Compares stored bytes, not looks: two indices of the same colour, or two fully
        // transparent pixels with different RGB, make a block mixed.
        for (int x = 0; x < scale && same; ++x)
          same = std::equal(corner, corner + bytes, row + static_cast<std::size_t>(x) * bytes);
        if (!same) return BlockPosition{bx + 1, by + 1};
      }
    }
  }
  return std::nullopt;
}

pc::DecodedPng ScaledDown(const pc::DecodedPng& image, int scale) {
  pc::DecodedPng small;
  small.width = image.width / scale;
  small.height = image.height / scale;
  small.indexed = image.indexed;
  small.palette = image.palette;
  small.paletteAlpha = image.paletteAlpha;
  const std::size_t bytes = static_cast<std::size_t>(PixelBytes(image));
  std::vector<std::uint8_t>& out = image.indexed ? small.indices : small.rgba;
  out.reserve(static_cast<std::size_t>(small.width) * small.height * bytes);
  const std::uint8_t* data = PixelData(image);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      const std::uint8_t* p =
          data + (static_cast<std::size_t>(y) * scale * image.width + static_cast<std::size_t>(x) * scale) * bytes;
      out.insert(out.end(), p, p + bytes);
    }
  return small;
}

}  // namespace zed::conv
