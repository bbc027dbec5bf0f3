/*
 * Hands the PNG encoder its rows through a callback that widens one cell row into a buffer and
 * returns that buffer again until the next cell row is due.
 */
#include "zedconv/cells_to_png.h"

#include "palette/palette.h"
#include "png/png_writer.h"

namespace zed::conv {

std::vector<std::uint8_t> PngFromCells(const picture::CellGrid& grid, int width, int height, int scale) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * scale);
  int builtFor = -1;  // the cell row `row` holds: each one is repeated `scale` times
  return pc::EncodeIndexedPng(width * scale, height * scale, pc::DefaultPalette(), [&](int py) {
    // Cells count from 1: at scale 4, py 0 to 3 give y 1 and py 4 gives y 2.
    const int y = py / scale + 1;
    if (y != builtFor) {
      std::uint8_t* out = row.data();
      for (int x = 1; x <= width; ++x) {
        for (int k = 0; k < scale; ++k) *out++ = grid[x][y];
      }
      builtFor = y;
    }
    return row.data();
  }, pc::PngEffort::Smallest);
}

}  // namespace zed::conv
