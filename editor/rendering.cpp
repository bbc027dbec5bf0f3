#include "editor/rendering.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "editor/announcements.h"
#include "editor/cell_rows.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

void OutNumber(Point at, int n) { pc::OutTextXY(at.x, at.y, textutil::NumberToText(n)); }

void CursorOutline(const EditorState& s, std::uint8_t color) {
  const pc::PixelRect r = EditOutline(s, s.CursorX, s.CursorY);
  pc::SetColor(color);
  pc::Rectangle(r.x1, r.y1, r.x2, r.y2);
}

// A composed pixel row and the slack its whole-vector stores run into.
using RowBuffer = std::array<std::uint8_t, kEditAreaLast + 1 + kRowSlack>;

// Calls `row(j, composed)` for every cell row of the picture, top to bottom, with the row's
// pixels through the cell interiors (see CellRowExpander).
template <typename Row>
void ForEachCellRow(const EditorState& s, Row row) {
  CellBand band{};
  RowBuffer composed;
  const CellRowExpander expander(s.CellSize, GridColor);
  for (int j0 = 0; j0 < s.PicHeight; j0 += kCellBand) {
    TurnCellBand(s.PictureGrid, j0, s.PicWidth, band);
    const int rows = std::min(kCellBand, s.PicHeight - j0);
    for (int r = 0; r < rows; ++r) {
      expander.Expand(band[r].data(), s.PicWidth, composed.data());
      row(j0 + r, composed);
    }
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
  // Each row goes on to the right edge of the area: the margin a narrower picture leaves is
  // part of it, in the background colour a bar beside the picture would give it.
  const std::size_t width = std::max<std::size_t>(length, kEditAreaLast + 1);
  RowBuffer gridRow;
  std::fill(gridRow.begin(), gridRow.begin() + static_cast<std::ptrdiff_t>(length), GridColor);
  std::fill(gridRow.begin() + static_cast<std::ptrdiff_t>(length), gridRow.end(), kBackground);
  const std::span<const std::uint8_t> grid(gridRow.data(), width);
  ForEachCellRow(s, [&](int j, RowBuffer& cellRow) {
    pc::PutImageRow(0, size * j, grid);
    std::fill(cellRow.begin() + static_cast<std::ptrdiff_t>(length), cellRow.begin() + static_cast<std::ptrdiff_t>(width),
              kBackground);
    const std::span<const std::uint8_t> cells(cellRow.data(), width);
    for (int k = 1; k < size; ++k) pc::PutImageRow(0, size * j + k, cells);
  });
  pc::PutImageRow(0, size * s.PicHeight, grid);
}

// The interiors alone, composed the same way and put through a stencil of the grid columns, so
// that what stands on the grid lines (the grid, the cursor outline, a selection frame) stays as
// it is. The pixels are those of one bar per cell interior.
void DrawCellInteriors(const EditorState& s) {
  const int size = s.CellSize;
  const auto length = static_cast<std::size_t>(size * s.PicWidth + 1);
  RowBuffer keep{};  // non-zero on the grid columns
  for (std::size_t x = 0; x < length; x += static_cast<std::size_t>(size)) keep[x] = 0xFF;
  // From the left grid column, which the stencil keeps, to the last interior: the rows then
  // start where the screen's rows do, and the wide stores do not straddle its cache lines.
  const std::span<const std::uint8_t> stencil(keep.data(), length - 1);
  ForEachCellRow(s, [&](int j, RowBuffer& cellRow) {
    const std::span<const std::uint8_t> cells(cellRow.data(), length - 1);
    pc::PutImageRowsKeeping(0, size * j + 1, size - 1, cells, stencil);
  });
}

}  // namespace

void DrawEditArea(const EditorState& s, EditAreaMode mode) {
  const int size = s.CellSize;
  if (mode == EditAreaMode::Whole) {
    // The margin below the picture; the one beside it goes with the picture's rows. A picture
    // exactly as high as the area leaves none, and the library would draw the bar with its
    // corners swapped, so it must not be asked to.
    pc::SetFillStyle(pc::SolidFill, kBackground);
    const int below = size * s.PicHeight + 1;
    if (below <= kEditAreaLast) pc::Bar(0, below, kEditAreaLast, kEditAreaLast);
  }
  pc::SetColor(GridColor);
  if (mode == EditAreaMode::Whole) {
    DrawGridAndCells(s);
  } else {
    DrawCellInteriors(s);
  }
  // As the cell loops leave it: the fill in the last cell's colour.
  pc::SetFillStyle(pc::SolidFill, s.PictureGrid[s.PicWidth][s.PicHeight]);
}

void RepaintCells(const EditorState& s) {
  DrawEditArea(s, EditAreaMode::Interiors);
  DrawPreview(s);
}

void DrawPreview(const EditorState& s) {
  const int scale = s.PreviewScale;
  pc::SetFillStyle(pc::SolidFill, kBackground);
  // Each bar starts on the picture's last pixel column (row); the cells below paint it again.
  pc::Bar(kPreviewLeft - 1 + scale * s.PicWidth, kPreviewTop, kPreviewRight, kPreviewBottom);
  pc::Bar(kPreviewLeft, kPreviewTop - 1 + scale * s.PicHeight, kPreviewRight, kPreviewBottom);
  // Each cell is a solid square of scale x scale pixels: a row of squares is composed once, wide
  // as the edit area's rows are, and put on the screen `scale` times, the same pixels as a bar
  // per cell. The cells come turned into row order a band at a time, as for the edit area; at
  // one pixel a cell a turned row is the pixel row itself.
  CellBand band{};
  std::array<std::uint8_t, kPreviewSide + kRowSlack> row;
  const CellRowExpander squares(scale, std::nullopt);
  const auto length = static_cast<std::size_t>(scale * s.PicWidth);
  for (int j0 = 0; j0 < s.PicHeight; j0 += kCellBand) {
    TurnCellBand(s.PictureGrid, j0, s.PicWidth, band);
    const int rows = std::min(kCellBand, s.PicHeight - j0);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* cells = band[static_cast<std::size_t>(r)].data();
      if (scale > 1) {
        squares.Expand(cells, s.PicWidth, row.data());
        cells = row.data();
      }
      const std::span<const std::uint8_t> squarePixels(cells, length);
      const int top = kPreviewTop + scale * (j0 + r);
      for (int k = 0; k < scale; ++k) pc::PutImageRow(kPreviewLeft, top + k, squarePixels);
    }
  }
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
  AnnounceCellStatus(s);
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
  AnnounceColorStatus(s);
}

}  // namespace zed::editor
