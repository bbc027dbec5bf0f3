/*
 * Paints the viewer's static screen in layers, so the calls must run from background through well,
 * bevels and divider to picture: each later layer overwrites pixels of earlier ones. Well and
 * bevels follow the file's unclamped sizes, while the picture stops at the grid's edge.
 */
#include "viewer/view_screen.h"

#include <algorithm>
#include <array>

#include "pc/graph.h"
#include "pc/screen.h"

namespace zed::viewer {

// One bound serves both axes, because the screen is wider than it is high.
int ScreenCoord(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -1, pc::kScreenWidth));
}

namespace {

// Clamps each end on its own, which would tilt a slanting line.
void AxisLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  pc::Line(ScreenCoord(x1), ScreenCoord(y1), ScreenCoord(x2), ScreenCoord(y2));
}

}  // namespace

void DrawBackground() {
  pc::SetFillStyle(pc::SolidFill, kBackgroundColor);
  pc::Bar(0, 0, pc::kScreenWidth - 1, pc::kScreenHeight - 1);
}

void DrawWell(const ViewerState& s) {
  pc::SetFillStyle(pc::SolidFill, kWellColor);
  // Widened before adding, since a size near the 32-bit limit would overflow.
  pc::Bar(27, 27, ScreenCoord(std::int64_t{s.ViewWidth} + 33), ScreenCoord(std::int64_t{s.ViewHeight} + 33));
}

void DrawBevels(const ViewerState& s) {
  const std::int64_t w = s.ViewWidth, h = s.ViewHeight;
  for (int i = 0; i <= 7; ++i) {
    // Rings 0-2, 3-5 and 6-7 take lit colours 23, 24, 25 and shaded 21, 22, 23.
    const auto lit = static_cast<std::uint8_t>(23 + i / 3);
    const auto shaded = static_cast<std::uint8_t>(21 + i / 3);
    pc::SetColor(lit);
    AxisLine(i, i, 1023 - i, i);                          // screen top
    AxisLine(i, i, i, 767 - i);                           // screen left
    AxisLine(i + 20, h + 42 - i, w + 42 - i, h + 42 - i); // well bottom
    AxisLine(w + 42 - i, i + 20, w + 42 - i, h + 42 - i); // well right
    pc::SetColor(shaded);
    AxisLine(i, 767 - i, 1023 - i, 767 - i);              // screen bottom
    AxisLine(1023 - i, i, 1023 - i, 767 - i);             // screen right
    AxisLine(i + 20, i + 20, w + 42 - i, i + 20);         // well top
    AxisLine(i + 20, i + 20, i + 20, h + 42 - i);         // well left
  }
}

void DrawDivider() {
  pc::SetColor(kDividerColor);
  // A well over 448 cells wide has its bevel cross this column.
  pc::Line(kDividerX, 10, kDividerX, 757);
}

void DrawPicture(const ViewerState& s) {
  // A negative size becomes 0 and draws nothing.
  const int columns = std::clamp(s.ViewWidth, 0, kViewGridLast);
  const int rows = std::clamp(s.ViewHeight, 0, kViewGridLast);
  // Row by row, composed from the column-major grid: the pixels one PutPixel per cell would set.
  std::array<std::uint8_t, kViewGridLast> row{};
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= columns; ++x) row[static_cast<std::size_t>(x - 1)] = s.ViewCells[x][y];
    pc::PutImageRow(kPictureOrigin + 1, kPictureOrigin + y,
                    std::span<const std::uint8_t>(row.data(), static_cast<std::size_t>(columns)));
  }
}

}  // namespace zed::viewer
