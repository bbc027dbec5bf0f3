// The wide composition of the edit area's rows against the plain definition, cell by cell. Built
// twice: with the vector code this processor runs, and with the portable code other builds (the
// browser's) run.
#include "editor/cell_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<zed::picture::CellGrid> VariedGrid() {
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int x = 0; x < zed::picture::kGridSide; ++x)
    for (int y = 0; y < zed::picture::kGridSide; ++y)
      (*grid)[x][y] = static_cast<std::uint8_t>(x * 31 + y * 7 + (x ^ y));
  return grid;
}

TEST(TurnCellBand, GivesEachBandRowTheCellsOfItsPictureRow) {
  const auto grid = VariedGrid();
  for (const int width : {1, 7, 15, 16, 17, 100, 239, 240}) {
    for (const int j0 : {0, 16, 208, 224}) {
      zed::editor::CellBand band{};
      zed::editor::TurnCellBand(*grid, j0, width, band);
      for (int r = 0; r < zed::editor::kCellBand && j0 + r < zed::picture::kMaxSide; ++r)
        for (int i = 0; i < width; ++i)
          ASSERT_EQ(band[r][i], (*grid)[i + 1][j0 + r + 1]) << "width " << width << " row " << j0 + r << " cell " << i;
    }
  }
}

TEST(CellRowExpander, GivesAGridPixelAndThenTheCellsColourForEveryCell) {
  std::vector<std::uint8_t> cells(zed::picture::kMaxSide + zed::editor::kRowSlack);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 37 + 5);
  for (int size = 2; size <= 20; ++size) {
    // Up to as many as fit the edit area, at most the widest picture.
    for (const int count : {1, 2, 5, 16, 17, 33, std::min(767 / size, zed::picture::kMaxSide)}) {
      std::vector<std::uint8_t> out(768 + zed::editor::kRowSlack, 0xAB);
      zed::editor::CellRowExpander(size, 250).Expand(cells.data(), count, out.data());
      for (int x = 0; x <= size * count; ++x) {
        const std::uint8_t want = x % size == 0 ? 250 : cells[static_cast<std::size_t>(x / size)];
        ASSERT_EQ(out[static_cast<std::size_t>(x)], want) << "size " << size << " count " << count << " x " << x;
      }
    }
  }
}

// The preview's squares: every one of a cell's `size` pixels in its colour, no grid pixel.
TEST(CellRowExpander, WithoutAGridGivesEachCellSizePixelsOfItsColour) {
  std::vector<std::uint8_t> cells(zed::picture::kMaxSide + zed::editor::kRowSlack);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 37 + 5);
  for (int size = 2; size <= 20; ++size) {
    // As many as the preview's 240 pixels hold, at most.
    for (const int count : {1, 2, 5, 15, 16, 17, 33, 240 / size}) {
      if (size * count > 240) continue;
      std::vector<std::uint8_t> out(240 + zed::editor::kRowSlack, 0xAB);
      zed::editor::CellRowExpander(size, std::nullopt).Expand(cells.data(), count, out.data());
      for (int x = 0; x < size * count; ++x) {
        ASSERT_EQ(out[static_cast<std::size_t>(x)], cells[static_cast<std::size_t>(x / size)])
            << "size " << size << " count " << count << " x " << x;
      }
    }
  }
}

}  // namespace
