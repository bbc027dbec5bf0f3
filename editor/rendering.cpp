#include "rendering.h"

#include "graph.h"
#include "screen_layout.h"
#include "textutil.h"
#include "view_geometry.h"

namespace zed {
namespace {

void FillBox(const Box& b) { pc::Bar(b.x1, b.y1, b.x2, b.y2); }

void OutNumber(Point at, int n) { pc::OutTextXY(at.x, at.y, NumberToText(n)); }

void CursorOutline(const EditorState& s, std::uint8_t color) {
  const CellRect r = EditOutline(s, s.CursorX, s.CursorY);
  pc::SetColor(color);
  pc::Rectangle(r.x1, r.y1, r.x2, r.y2);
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
  for (int j = 0; j < s.PicHeight; ++j) {
    s.LoopY = static_cast<std::int16_t>(j);
    for (int i = 0; i < s.PicWidth; ++i) {
      s.LoopX = static_cast<std::int16_t>(i);
      const int x = size * i, y = size * j;
      if (mode == 1) pc::Rectangle(x, y, x + size, y + size);
      pc::SetFillStyle(pc::SolidFill, s.PictureGrid[i + 1][j + 1]);
      pc::Bar(x + 1, y + 1, x + size - 1, y + size - 1);
    }
  }
}

void DrawPreview(EditorState& s) {
  const int scale = s.PreviewScale;
  pc::SetFillStyle(pc::SolidFill, kBackground);
  // Each bar starts on the picture's last pixel column (row); the cells below paint it again.
  pc::Bar(kPreviewLeft - 1 + scale * s.PicWidth, kPreviewTop, kPreviewRight, kPreviewBottom);
  pc::Bar(kPreviewLeft, kPreviewTop - 1 + scale * s.PicHeight, kPreviewRight, kPreviewBottom);
  for (int j = 0; j < s.PicHeight; ++j) {
    s.LoopY = static_cast<std::int16_t>(j);
    for (int i = 0; i < s.PicWidth; ++i) {
      s.LoopX = static_cast<std::int16_t>(i);
      pc::SetFillStyle(pc::SolidFill, s.PictureGrid[i + 1][j + 1]);
      pc::Bar(kPreviewLeft + scale * i, kPreviewTop + scale * j, kPreviewLeft - 1 + scale * (i + 1),
              kPreviewTop - 1 + scale * (j + 1));
    }
  }
}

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
