#include <algorithm>

#include "palette/palette.h"
#include "png/png_writer.h"
#include "thumbnail/thumbnail.h"

namespace zed::thumbnail {

ThumbnailLayout LayoutFor(int width, int height, int size) {
  ThumbnailLayout l;
  const int longest = std::max(width, height);
  if (longest <= size) {
    l.scale = size / longest;
    l.width = width * l.scale;
    l.height = height * l.scale;
  } else {
    l.step = (longest + size - 1) / size;
    l.width = (width + l.step - 1) / l.step;
    l.height = (height + l.step - 1) / l.step;
  }
  return l;
}

std::vector<std::uint8_t> ThumbnailPng(const picture::CellGrid& grid, int width, int height, int size) {
  const ThumbnailLayout l = LayoutFor(width, height, size);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(l.width));
  int builtFor = -1;  // the cell row `row` holds: each is repeated `scale` times
  // Thumbnails are made by the hundred as a folder opens, and a file manager keeps its own copy:
  // the fast encoding, which still keeps every index of the palette.
  return pc::EncodeIndexedPng(l.width, l.height, pc::DefaultPalette(), [&](int py) {
    const int y = py / l.scale * l.step + 1;
    if (y != builtFor) {
      for (int px = 0; px < l.width; ++px) row[px] = grid[px / l.scale * l.step + 1][y];
      builtFor = y;
    }
    return row.data();
  }, pc::PngEffort::Fast);
}

}  // namespace zed::thumbnail
