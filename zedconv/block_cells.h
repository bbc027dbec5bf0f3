#pragma once
// An image's pixels as picture cells, gathered row by row as they are decoded: only the cells
// are kept, never the image.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "picture/picture_model.h"
#include "zedconv/image_reader.h"

namespace zed::conv {

// A block as its cell column and row (1-based).
struct BlockPosition {
  int column, row;
};

// The image taken as `columns` x `rows` blocks of `scale` x `scale` pixels: for each block the
// value of its pixels (an index, or R, G, B and A) while they agree, and whether two differ.
class BlockCells {
 public:
  BlockCells(int scale, int columns, int rows, int pixelBytes);

  // One decoded row; its pixels must lie inside the blocks.
  void Take(const ImageRow& row);

  int scale() const { return scale_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool EveryBlockOneColour() const { return !anyMixed_; }
  // The first block (in rows from the top, each from the left) holding two colours; nothing
  // when every block is one colour.
  std::optional<BlockPosition> FirstMixedBlock() const;

  // Fills grid[1..columns][1..rows] with the blocks' colours (at most 240 x 240): an indexed
  // image in the programs' palette keeps its indices, every other image takes the nearest
  // palette colour; a fully transparent pixel becomes 0. The count of the image's colours
  // (among its opaque blocks) that are none of the palette's and took the nearest one.
  int ToCells(const ImageHeader& image, picture::CellGrid& grid) const;

 private:
  enum : std::uint8_t { kUnseen, kOneColour, kMixed };
  template <int kBytes>
  void TakeAs(const ImageRow& row);

  int scale_, columns_, rows_, pixelBytes_;
  std::unique_ptr<std::uint32_t[]> value_;
  std::vector<std::uint8_t> state_;
  bool anyMixed_ = false;
};

}  // namespace zed::conv
