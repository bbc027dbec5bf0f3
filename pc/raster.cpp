#include "pc/private/raster.h"

namespace pc {

// Stores of 32 pixels up to a screen row long: the compiler makes a memset of a row into a
// string store, whose start-up costs a bar of many rows three times what its pixels do.
void FillLongSpan(std::uint8_t* p, int n, std::uint8_t c) {
  typedef std::uint8_t ThirtyTwoPixels __attribute__((vector_size(32)));
  const ThirtyTwoPixels v = ThirtyTwoPixels{} + c;
  for (int i = 0; i + 32 < n; i += 32) std::memcpy(p + i, &v, 32);
  std::memcpy(p + n - 32, &v, 32);
}

void ClippedSlopedRun(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t c) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (OnScreen(x, y)) pixels[y * kScreenWidth + x] = c;
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void DrawSlopedLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  SlopedRun(s.Pixels(), x1, y1, x2, y2, c);
  MarkOnScreenPart(s, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void DrawClippedOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  std::uint8_t* const pixels = s.Pixels();
  PixelRect area = HorizontalRun(pixels, x1, x2, y1, c);
  area.Include(VerticalRun(pixels, x2, y1, y2, c));
  area.Include(HorizontalRun(pixels, x2, x1, y2, c));
  area.Include(VerticalRun(pixels, x1, y2, y1, c));
  Mark(s, area);
}

void MarkOnScreenPart(Screen& s, PixelRect area) {
  s.MarkDrawn(std::clamp(area.x1, 0, kScreenWidth - 1), std::clamp(area.y1, 0, kScreenHeight - 1),
              std::clamp(area.x2, 0, kScreenWidth - 1), std::clamp(area.y2, 0, kScreenHeight - 1));
}

void PlotPixel(Screen& s, int x, int y, std::uint8_t c) {
  if (!OnScreen(x, y)) return;
  s.Row(y)[x] = c;
  s.MarkDrawn(x, y, x, y);
}

}  // namespace pc
