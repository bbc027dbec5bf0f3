/*
 * Widens one row of cells into a buffer and reuses it while the calls stay within that row.
 */
#include "zedconv/scaled_rows.h"

#include <algorithm>

namespace zed::conv {

ScaledRows::ScaledRows(const picture::CellGrid& grid, int columns, int rows, int scale)
    : grid_(grid),
      columns_(columns),
      rows_(rows),
      scale_(scale),
      row_(static_cast<std::size_t>(columns) * scale) {}

const std::uint8_t* ScaledRows::Row(int py) {
  // Grid rows start at 1: at scale 3, pixel rows 0..2 give 1 and 3 gives 2.
  const int y = py / scale_ + 1;
  if (y != builtFor_) {
    std::uint8_t* out = row_.data();
    for (int x = 1; x <= columns_; ++x) out = std::fill_n(out, scale_, grid_[x][y]);
    builtFor_ = y;
  }
  return row_.data();
}

// Reads the grid, not `row_`, so a pointer from Row stays valid.
std::uint8_t ScaledRows::HighestIndex() const {
  std::uint8_t highest = 0;
  for (int x = 1; x <= columns_; ++x)
    for (int y = 1; y <= rows_; ++y) highest = std::max(highest, grid_[x][y]);
  return highest;
}

}  // namespace zed::conv
