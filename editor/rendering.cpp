#include "rendering.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "graph.h"
#include "screen_layout.h"
#include "textutil.h"
#include "view_geometry.h"

namespace zed {
namespace {

void OutNumber(Point at, int n) { pc::OutTextXY(at.x, at.y, textutil::NumberToText(n)); }

void CursorOutline(const EditorState& s, std::uint8_t color) {
  const pc::PixelRect r = EditOutline(s, s.CursorX, s.CursorY);
  pc::SetColor(color);
  pc::Rectangle(r.x1, r.y1, r.x2, r.y2);
}

// Cell rows are composed a band at a time, walking the picture in its own memory order (a
// column's cells lie side by side): walked row by row, each cell would be a cache line of its
// own, and the walk would cost more than all the drawing.
constexpr int kBand = 8;
// 8 spare bytes behind each row: see ComposeCellBand.
using RowBuffer = std::array<std::uint8_t, kEditAreaLast + 1 + 8>;
using BandRows = std::array<RowBuffer, kBand>;

// One pixel row through the interiors of each of `rows` cell rows from row j0: a grid pixel,
// then the cell's colour, cell after cell. Narrow cells, the many-cell case, are written with
// one 8-byte store each; the part of a store that runs into the next cell is overwritten by it,
// and the last store's excess lands in the spare bytes behind the row.
void ComposeCellBand(const EditorState& s, int j0, int rows, BandRows& band) {
  const int size = s.CellSize;
  for (int i = 0; i < s.PicWidth; ++i) {
    const std::uint8_t* column = &s.PictureGrid[i + 1][j0 + 1];
    for (int r = 0; r < rows; ++r) {
      std::uint8_t* p = band[r].data() + size * i;
      p[0] = GridColor;
      if (size <= 9) {
        const std::uint64_t eight = 0x0101010101010101ull * column[r];
        std::memcpy(p + 1, &eight, sizeof eight);
      } else {
        std::memset(p + 1, column[r], static_cast<std::size_t>(size - 1));
      }
    }
  }
}

// Calls `row(j, composed)` for every cell row of the picture, top to bottom.
template <typename Row>
void ForEachCellRow(const EditorState& s, Row row) {
  BandRows band;
  for (int j0 = 0; j0 < s.PicHeight; j0 += kBand) {
    const int rows = std::min(kBand, s.PicHeight - j0);
    ComposeCellBand(s, j0, rows, band);
    for (int r = 0; r < rows; ++r) row(j0 + r, band[r]);
  }
}

// The grid and the cells of a full redraw, composed row by row and put on the screen with one
// call per pixel row. The pixels are exactly those of drawing each cell's outline and then its
// interior, row by row: neighbouring outlines share their edges in the one grid colour, and no
// interior overlaps another cell's outline. A call per cell would cost tens of thousands of
// library calls for the largest picture.
void DrawGridAndCells(const EditorState& s) {
  const int size = s.CellSize;
  const auto length = static_cast<std::size_t>(size * s.PicWidth + 1);
  RowBuffer gridRow;
  gridRow.fill(GridColor);
  const std::span<const std::uint8_t> grid(gridRow.data(), length);
  ForEachCellRow(s, [&](int j, RowBuffer& cellRow) {
    pc::PutImageRow(0, size * j, grid);
    cellRow[length - 1] = GridColor;
    const std::span<const std::uint8_t> cells(cellRow.data(), length);
    for (int k = 1; k < size; ++k) pc::PutImageRow(0, size * j + k, cells);
  });
  pc::PutImageRow(0, size * s.PicHeight, grid);
}

// The interiors alone, composed the same way; every pixel row is read back first so that what
// stands on the grid lines (the grid, the cursor outline, a selection frame) stays as it is.
// The grid columns are kept by one blend through a mask over the whole row, which the compiler
// turns into vector operations, not one pixel at a time. The pixels are those of one bar per
// cell interior.
void DrawCellInteriors(const EditorState& s) {
  const int size = s.CellSize;
  const auto length = static_cast<std::size_t>(size * s.PicWidth + 1);
  RowBuffer keep{}, shown;  // keep: 0xFF on the grid columns
  for (std::size_t x = 0; x < length; x += static_cast<std::size_t>(size)) keep[x] = 0xFF;
  const std::span<std::uint8_t> onScreen(shown.data(), length);
  ForEachCellRow(s, [&](int j, RowBuffer& cellRow) {
    for (int k = 1; k < size; ++k) {
      const int y = size * j + k;
      pc::GetImageRow(0, y, onScreen);
      for (std::size_t x = 0; x < length; ++x)
        shown[x] = static_cast<std::uint8_t>((shown[x] & keep[x]) | (cellRow[x] & ~keep[x]));
      // From the first interior to the last: the outer grid columns are not even rewritten.
      pc::PutImageRow(1, y, std::span<const std::uint8_t>(shown.data() + 1, length - 2));
    }
  });
}

}  // namespace

void DrawEditArea(EditorState& s, std::uint8_t mode) {
  const int size = s.CellSize;
  if (mode == 1) {
    pc::SetFillStyle(pc::SolidFill, kBackground);
    // A picture exactly as wide (or high) as the area leaves no margin; the library would draw
    // the bar with its corners swapped, so it must not be asked to.
    const int right = size * s.PicWidth + 1;
    if (right <= kEditAreaLast) pc::Bar(right, 0, kEditAreaLast, kEditAreaLast);
    const int below = size * s.PicHeight + 1;
    if (below <= kEditAreaLast) pc::Bar(0, below, kEditAreaLast, kEditAreaLast);
  }
  pc::SetColor(GridColor);
  if (mode == 1) {
    DrawGridAndCells(s);
  } else {
    DrawCellInteriors(s);
  }
  // As the cell loops leave them: the counters on the last cell, the fill in its colour.
  s.LoopX = static_cast<std::int16_t>(s.PicWidth - 1);
  s.LoopY = static_cast<std::int16_t>(s.PicHeight - 1);
  pc::SetFillStyle(pc::SolidFill, s.PictureGrid[s.PicWidth][s.PicHeight]);
}

void DrawPreview(EditorState& s) {
  const int scale = s.PreviewScale;
  pc::SetFillStyle(pc::SolidFill, kBackground);
  // Each bar starts on the picture's last pixel column (row); the cells below paint it again.
  pc::Bar(kPreviewLeft - 1 + scale * s.PicWidth, kPreviewTop, kPreviewRight, kPreviewBottom);
  pc::Bar(kPreviewLeft, kPreviewTop - 1 + scale * s.PicHeight, kPreviewRight, kPreviewBottom);
  // Each cell is a solid square of scale x scale pixels: a row of squares is composed once and
  // put on the screen `scale` times, the same pixels as a bar per cell.
  std::array<std::uint8_t, kPreviewSide> row;
  const std::span<const std::uint8_t> squares(row.data(), static_cast<std::size_t>(scale * s.PicWidth));
  for (int j = 0; j < s.PicHeight; ++j) {
    for (int i = 0; i < s.PicWidth; ++i)
      std::memset(row.data() + scale * i, s.PictureGrid[i + 1][j + 1], static_cast<std::size_t>(scale));
    for (int k = 0; k < scale; ++k) pc::PutImageRow(kPreviewLeft, kPreviewTop + scale * j + k, squares);
  }
  s.LoopX = static_cast<std::int16_t>(s.PicWidth - 1);
  s.LoopY = static_cast<std::int16_t>(s.PicHeight - 1);
  pc::SetFillStyle(pc::SolidFill, s.PictureGrid[s.PicWidth][s.PicHeight]);
}

void FillBox(const pc::PixelRect& b) { pc::Bar(b.x1, b.y1, b.x2, b.y2); }

void DrawCursor(const EditorState& s) { CursorOutline(s, CursorColor); }

// The outline lies on the grid lines, so drawing it in the grid colour restores the grid.
void EraseCursor(const EditorState& s) { CursorOutline(s, GridColor); }

void DrawSelectionFrame(const EditorState& s, std::uint8_t color) {
  const int size = s.CellSize;
  pc::SetColor(color);
  pc::Rectangle(size * (s.AnchorX - 1), size * (s.AnchorY - 1), size * s.CursorX, size * s.CursorY);
}

void ShowCellStatus(const EditorState& s) {
  const std::uint8_t cell = s.PictureGrid[s.CursorX][s.CursorY];
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kColumnInterior);
  FillBox(kRowInterior);
  FillBox(kCellColorInterior);
  pc::SetColor(kStatusColor);
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, kStatusTextSize);
  OutNumber(kColumnText, s.CursorX);
  OutNumber(kRowText, s.CursorY);
  OutNumber(kCellColorText, cell);
  pc::SetFillStyle(pc::SolidFill, cell);
  FillBox(kCellSwatch);
}

void ShowColorStatus(const EditorState& s) {
  const int c = s.CurrentColor;
  pc::SetFillStyle(pc::SolidFill, s.CurrentColor);
  FillBox(kColorSwatch);
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kColorInterior);
  // Clearing both marker columns over their whole height removes an old marker wherever it was.
  FillBox(kLeftMarkerColumn);
  FillBox(kRightMarkerColumn);
  pc::SetColor(kMarkerColor);
  // Arrow heads pointing at row 508 + c from both sides; the right one mirrors the left about
  // x = 963.
  pc::Line(910, 506 + c, 911, 506 + c);
  pc::Line(910, 507 + c, 914, 507 + c);
  pc::Line(907, 508 + c, 917, 508 + c);
  pc::Line(910, 509 + c, 914, 509 + c);
  pc::Line(910, 510 + c, 911, 510 + c);
  pc::Line(1016, 506 + c, 1015, 506 + c);
  pc::Line(1016, 507 + c, 1012, 507 + c);
  pc::Line(1019, 508 + c, 1009, 508 + c);
  pc::Line(1016, 509 + c, 1012, 509 + c);
  pc::Line(1016, 510 + c, 1015, 510 + c);
  pc::SetColor(kStatusColor);
  // In the standing text style, which the cell status set.
  OutNumber(kColorText, c);
}

}  // namespace zed
