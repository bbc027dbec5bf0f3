#pragma once
// A decoded PNG as picture cells.
#include <optional>

#include "picture/picture_model.h"
#include "platform/png/png_reader.h"

namespace zed::conv {

// Fills PictureGrid[1..width][1..height] from `image` (at most 240 x 240): an indexed image in
// the programs' palette keeps its indices, every other image takes the nearest palette colour
// of each pixel; a fully transparent pixel becomes 0.
void CellsFromPng(const pc::DecodedPng& image, picture::CellGrid& grid);

// Where `image` is not made of one-colour blocks of `scale` x `scale` pixels: the first block
// (in rows from the top, each from the left) holding two colours, as its cell column and row
// (1-based). Nothing when every block is one colour. The sides must be multiples of `scale`.
struct BlockPosition {
  int column, row;
};
std::optional<BlockPosition> FirstMixedBlock(const pc::DecodedPng& image, int scale);

// Each `scale` x `scale` block of `image` as one pixel (its top-left one's colour).
pc::DecodedPng ScaledDown(const pc::DecodedPng& image, int scale);

}  // namespace zed::conv
