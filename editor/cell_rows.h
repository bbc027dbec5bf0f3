#pragma once
// The rows of pixels the edit area is made of: cells of one size side by side, a grid pixel
// before each. Composed wide, from the picture's cells turned into row order a band at a time,
// since the picture keeps a column's cells side by side and the screen wants a row's.
#include <array>
#include <cstdint>
#include <optional>

#include "picture/picture_model.h"

namespace zed::editor {

// Cell rows turned at a time: blocks of 16 x 16 cells, turned in vector registers.
inline constexpr int kCellBand = 16;
// Room behind every row for the whole-vector stores and loads that run over its end.
inline constexpr int kRowSlack = 32;

// Cells j0 + 1 .. j0 + kCellBand of columns 1 .. width, one row after the other: row r holds
// cell (i + 1, j0 + r + 1) at index i. Rows (and cells) beyond the picture hold whatever the
// grid has there; only the grid's own bytes are read.
using CellBand = std::array<std::array<std::uint8_t, picture::kMaxSide + kRowSlack>, kCellBand>;
void TurnCellBand(const picture::CellGrid& grid, int j0, int width, CellBand& band);

// Pixel rows through cells of `size` pixels: out[size * i] is `grid`, the next size - 1 pixels
// cell i's colour, and out[size * count] is `grid` again. Without a grid colour (the preview's
// squares) all `size` pixels from out[size * i] are cell i's and nothing follows the last. Made
// once per redraw: what it prepares serves every row.
class CellRowExpander {
 public:
  CellRowExpander(int size, std::optional<std::uint8_t> grid);
  // `cells` must have kRowSlack readable bytes behind its count, `out` as many writable bytes
  // behind its size * count + 1.
  void Expand(const std::uint8_t* cells, int count, std::uint8_t* out) const;

 private:
  int size_;
  std::optional<std::uint8_t> grid_;
  bool shuffled_;
  // For 16 pixels at a time: the cell each pixel of the b-th vector of a period shows, counted
  // from the period's first cell (0x80 for a grid pixel), and the grid pixels in the grid colour.
  alignas(16) std::uint8_t pick_[16][16]{};
  alignas(16) std::uint8_t gridPixels_[16][16]{};
};

}  // namespace zed::editor
