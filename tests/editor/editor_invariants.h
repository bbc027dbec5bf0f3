#pragma once
// What must hold whenever the editor is back at the top of its loop, whatever came before: the
// state in range, and the screen showing that state (the edit area's cells and grid, the colour
// markers). Shared by the long random session and the fuzz target of the load path. Each check
// gives a description of the first fault it finds, or an empty text.
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/screen.h"

namespace editor_test {

inline std::string Describe(const char* what, int a, int b = -1, int c = -1) {
  std::string s = what;
  for (int v : {a, b, c})
    if (v != -1) s.append(" ").append(std::to_string(v));
  return s;
}

inline std::string StateFault(const zed::editor::EditorState& s) {
  constexpr int kMaxSide = zed::picture::kMaxSide;
  if (s.PicWidth < 1 || s.PicWidth > kMaxSide || s.PicHeight < 1 || s.PicHeight > kMaxSide)
    return Describe("picture size out of 1..240:", s.PicWidth, s.PicHeight);
  if (s.CursorX < 1 || s.CursorX > s.PicWidth || s.CursorY < 1 || s.CursorY > s.PicHeight)
    return Describe("cursor outside the picture:", s.CursorX, s.CursorY);
  if (s.PreviewMaxScale < 1 || s.PreviewScale < 1 || s.PreviewScale > s.PreviewMaxScale)
    return Describe("preview scale out of 1..max:", s.PreviewScale, s.PreviewMaxScale);
  if (s.MouseStep < 2) return Describe("mouse step below 2:", s.MouseStep);
  const int larger = s.PicWidth > s.PicHeight ? s.PicWidth : s.PicHeight;
  if (s.CellSize != zed::editor::kEditAreaLast / larger || s.PicWidth * s.CellSize > zed::editor::kEditAreaLast)
    return Describe("cell size does not fit the picture:", s.CellSize);
  return {};
}

// The marker arrows: in each outer marker column exactly one pixel of the marker colour, on the
// current colour's row of the strip.
inline std::string MarkerFault(const zed::editor::EditorState& s, const pc::Screen& screen) {
  for (int x : {zed::editor::kLeftMarkerColumn.x1, zed::editor::kRightMarkerColumn.x2}) {
    for (int y = zed::editor::kLeftMarkerColumn.y1; y <= zed::editor::kLeftMarkerColumn.y2; ++y) {
      const bool marker = screen.Pixel(x, y) == zed::editor::kMarkerColor;
      if (marker != (y == zed::editor::kPaletteTop + s.CurrentColor))
        return Describe("palette marker wrong at column/row/current colour:", x, y, s.CurrentColor);
    }
  }
  return {};
}

// Every cell's interior corners in the cell's colour; the cursor outline in the cursor colour;
// with `wholeGrid`, every pixel of every grid line in the grid colour or, on the cursor
// outline, the cursor colour.
inline std::string EditAreaFault(const zed::editor::EditorState& s, const pc::Screen& screen, bool wholeGrid) {
  // Row by row through the screen with the cell rectangles' arithmetic written out: this runs
  // after every action of a session of hundreds of thousands.
  const int size = s.CellSize, scale = s.PreviewScale;
  for (int y = 1; y <= s.PicHeight; ++y) {
    const std::uint8_t* top = screen.Row(size * (y - 1) + 1);
    const std::uint8_t* bottom = screen.Row(size * y - 1);
    const std::uint8_t* preview = screen.Row(zed::editor::kPreviewTop + scale * (y - 1));
    for (int x = 1; x <= s.PicWidth; ++x) {
      const std::uint8_t c = s.PictureGrid[x][y];
      if (top[size * (x - 1) + 1] != c || bottom[size * x - 1] != c)
        return Describe("edit area cell does not show the picture (x, y, colour):", x, y, c);
      if (preview[zed::editor::kPreviewLeft + scale * (x - 1)] != c)
        return Describe("preview cell does not show the picture (x, y, colour):", x, y, c);
    }
  }
  const pc::PixelRect cursor = zed::editor::EditOutline(s, s.CursorX, s.CursorY);
  constexpr std::uint8_t kCursor = zed::editor::CursorColor;
  for (int i = cursor.x1; i <= cursor.x2; ++i)
    if (screen.Pixel(i, cursor.y1) != kCursor || screen.Pixel(i, cursor.y2) != kCursor)
      return Describe("cursor outline broken at x:", i);
  for (int j = cursor.y1; j <= cursor.y2; ++j)
    if (screen.Pixel(cursor.x1, j) != kCursor || screen.Pixel(cursor.x2, j) != kCursor)
      return Describe("cursor outline broken at y:", j);
  if (!wholeGrid) return {};
  const int right = size * s.PicWidth, bottom = size * s.PicHeight;
  auto onCursor = [&](int x, int y) {
    return x >= cursor.x1 && x <= cursor.x2 && y >= cursor.y1 && y <= cursor.y2 &&
           (x == cursor.x1 || x == cursor.x2 || y == cursor.y1 || y == cursor.y2);
  };
  auto gridFault = [&](int x, int y) {
    const std::uint8_t c = screen.Pixel(x, y);
    return !(c == zed::editor::GridColor || (c == zed::editor::CursorColor && onCursor(x, y)));
  };
  for (int k = 0; k <= s.PicWidth; ++k)
    for (int y = 0; y <= bottom; ++y)
      if (gridFault(size * k, y)) return Describe("grid line pixel in a wrong colour (x, y):", size * k, y);
  for (int k = 0; k <= s.PicHeight; ++k)
    for (int x = 0; x <= right; ++x)
      if (gridFault(x, size * k)) return Describe("grid line pixel in a wrong colour (x, y):", x, size * k);
  return {};
}

inline std::string EditorFault(const zed::editor::EditorState& s, const pc::Screen& screen, bool wholeGrid) {
  std::string fault = StateFault(s);
  if (fault.empty()) fault = MarkerFault(s, screen);
  if (fault.empty()) fault = EditAreaFault(s, screen, wholeGrid);
  return fault;
}

}  // namespace editor_test
