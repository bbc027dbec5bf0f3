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

// The picture and everything the view geometry is derived from or kept consistent with.
struct PictureModel {
  CellGrid PictureGrid{};
  std::uint8_t PicWidth = 40;   // cells, 1..240
  std::uint8_t PicHeight = 40;
  std::uint8_t CursorX = 1;     // the cursor cell, 1-based
  std::uint8_t CursorY = 1;
  std::uint16_t CellSize = 0;   // pixels per cell step in the edit area
  std::uint8_t PreviewMaxScale = 0;
  std::uint8_t PreviewScale = 0;
  std::uint8_t MouseStep = 10;  // mouse driver units per cell, never below 2
};

}  // namespace zed::picture
