#pragma once
// The viewer's reading of its picture file: title and sizes as they stand, the cells into
// ViewCells, and which colours occur among them.
#include "viewer_state.h"

namespace zedshow {

// Opens ViewFileName for reading; false, with nothing changed, when it cannot be opened.
// Otherwise reads the title, the sizes and the width x height cells, notes every colour read in
// ColorSeen, counts them into UsedColors and closes the file.
//
// Sizes far beyond the grid, up to 2147483647 each, take no longer than the file is: the cells
// are read only while the file has bytes, and every cell after its end has colour 26 without
// being read. Only cells the grid holds are stored.
bool ReadViewPicture(ViewerState& s);

// The number of colours whose ColorSeen is 1.
std::int32_t CountUsedColors(const ViewerState& s);

}  // namespace zedshow
