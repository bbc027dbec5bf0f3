#pragma once
// A decoded PNG as picture cells.
#include "picture_model.h"
#include "png_reader.h"

namespace zed {

// Fills PictureGrid[1..width][1..height] from `image` (at most 240 x 240): an indexed image in
// the programs' palette keeps its indices, every other image takes the nearest palette colour
// of each pixel; a fully transparent pixel becomes 0.
void CellsFromPng(const pc::DecodedPng& image, CellGrid& grid);

}  // namespace zed
