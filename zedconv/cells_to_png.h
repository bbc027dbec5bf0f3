#pragma once
// Picture cells as an 8-bit indexed PNG in the programs' palette.
#include <cstdint>
#include <vector>

#include "picture/picture_model.h"

namespace zed::conv {

// Each cell becomes a `scale` x `scale` square whose pixels hold the cell's colour index; the
// PNG's palette is the programs' 256 colours. Sides of 1..240 cells.
std::vector<std::uint8_t> PngFromCells(const picture::CellGrid& grid, int width, int height, int scale);

}  // namespace zed::conv
