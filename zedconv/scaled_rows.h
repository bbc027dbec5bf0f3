#pragma once
// A picture's cells as rows of an image, each cell a square of `scale` x `scale` pixels whose
// value is its colour index: what every image writer takes.
#include <cstdint>
#include <vector>

#include "picture/picture_model.h"

namespace zed::conv {

class ScaledRows {
 public:
  // Sides of 1..240 cells; the grid must outlive the rows.
  ScaledRows(const picture::CellGrid& grid, int columns, int rows, int scale);

  int width() const { return columns_ * scale_; }
  int height() const { return rows_ * scale_; }
  // Pixel row y (0-based, from the top): width() indices, valid until the next call.
  const std::uint8_t* Row(int y);
  // The highest colour index among the cells.
  std::uint8_t HighestIndex() const;

 private:
  const picture::CellGrid& grid_;
  int columns_, rows_, scale_;
  std::vector<std::uint8_t> row_;
  int builtFor_ = -1;  // the cell row `row_` holds: each is repeated `scale` times
};

}  // namespace zed::conv
