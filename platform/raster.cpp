#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pc {
namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void HorizontalRun(Screen& s, int x1, int x2, int y, std::uint8_t c) {
  if (y < 0 || y >= kScreenHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return;
  std::memset(s.Row(y) + x1, c, static_cast<std::size_t>(x2 - x1 + 1));
  s.MarkDrawn(x1, y, x2, y);
}

void VerticalRun(Screen& s, int x, int y1, int y2, std::uint8_t c) {
  if (x < 0 || x >= kScreenWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (y1 > y2) return;
  std::uint8_t* p = s.Row(y1) + x;
  for (int y = y1; y <= y2; ++y, p += kScreenWidth) *p = c;
  s.MarkDrawn(x, y1, x, y2);
}

}  // namespace

void PlotPixel(Screen& s, int x, int y, std::uint8_t c) {
  if (!OnScreen(x, y)) return;
  s.Row(y)[x] = c;
  s.MarkDrawn(x, y, x, y);
}

void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (y1 == y2) return HorizontalRun(s, x1, x2, y1, c);
  if (x1 == x2) return VerticalRun(s, x1, y1, y2, c);

  // Bresenham from the first end point to the second; every step is clipped on its own, so
  // the pixels on screen are exactly those of the unclipped line.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (OnScreen(x, y)) s.Row(y)[x] = c;
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
  const int cx1 = std::clamp(std::min(x1, x2), 0, kScreenWidth - 1);
  const int cx2 = std::clamp(std::max(x1, x2), 0, kScreenWidth - 1);
  const int cy1 = std::clamp(std::min(y1, y2), 0, kScreenHeight - 1);
  const int cy2 = std::clamp(std::max(y1, y2), 0, kScreenHeight - 1);
  s.MarkDrawn(cx1, cy1, cx2, cy2);
}

void FillRect(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const auto width = static_cast<std::size_t>(x2 - x1 + 1);
  if (width == kScreenWidth) {
    std::memset(s.Row(y1), c, width * static_cast<std::size_t>(y2 - y1 + 1));
  } else {
    for (int y = y1; y <= y2; ++y) std::memset(s.Row(y) + x1, c, width);
  }
  s.MarkDrawn(x1, y1, x2, y2);
}

}  // namespace pc
