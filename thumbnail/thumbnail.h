#pragma once
// A picture as the small image a file manager shows for it: never larger than the size asked,
// each cell whole pixels (or, for a picture larger than the size, each pixel one whole cell),
// every pixel exactly the cell's palette colour. No machine, no window: zedconv writes it.
#include <cstdint>
#include <vector>

#include "picture/picture_model.h"

namespace zed::thumbnail {

// The sizes asked for: file managers ask 128 to 1024 pixels.
inline constexpr int kSmallestSize = 1;
inline constexpr int kLargestSize = 4096;

// How a width x height picture fits a square of `size` pixels. A picture that fits is enlarged
// by the largest whole `scale` that still fits; a larger one takes every `step`-th cell across
// and down, starting with the first, the smallest step that fits. One of the two is 1.
struct ThumbnailLayout {
  int scale = 1;
  int step = 1;
  int width = 0;   // pixels
  int height = 0;
};

// Sides 1..240, size kSmallestSize..kLargestSize.
ThumbnailLayout LayoutFor(int width, int height, int size);

// The thumbnail as a PNG file in the programs' 256 colours; empty when libpng refuses (only a
// want of memory does).
std::vector<std::uint8_t> ThumbnailPng(const picture::CellGrid& grid, int width, int height, int size);

}  // namespace zed::thumbnail
