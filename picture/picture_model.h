#pragma once
// The one picture a program holds: a grid of colour indices and its size in cells.
#include <array>
#include <cstdint>

namespace zed::picture {

// The grid has a spare row and column on each side; only 1..kMaxSide is ever used.
inline constexpr int kGridSide = 242;
inline constexpr int kMaxSide = 240;

// Indexed [x][y], column first: the byte of cell (x, y) lies at kGridSide * x + y.
using CellGrid = std::array<std::array<std::uint8_t, kGridSide>, kGridSide>;
static_assert(sizeof(CellGrid) == kGridSide * kGridSide, "the grid must be one block of bytes");

// The picture: its cells and its size. How a program shows it is the program's own.
struct PictureModel {
  CellGrid PictureGrid{};
  std::uint8_t PicWidth = 40;   // cells, 1..240
  std::uint8_t PicHeight = 40;
};

}  // namespace zed::picture
