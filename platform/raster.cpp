#include "platform/private/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pc {
namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void HorizontalRun(Screen& s, int x1, int x2, int y, std::uint8_t c, bool mark) {
  if (y < 0 || y >= kScreenHeight) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (x1 > x2) return;
  std::uint8_t* p = s.Row(y) + x1;
  const int n = x2 - x1 + 1;
  // Grid lines and outlines are a few pixels long, where a call to memset costs more than the
  // stores.
  if (n <= 8) {
    for (int i = 0; i < n; ++i) p[i] = c;
  } else {
    std::memset(p, c, static_cast<std::size_t>(n));
  }
  if (mark) s.MarkDrawn(x1, y, x2, y);
}

void VerticalRun(Screen& s, int x, int y1, int y2, std::uint8_t c, bool mark) {
  if (x < 0 || x >= kScreenWidth) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (y1 > y2) return;
  std::uint8_t* p = s.Row(y1) + x;
  for (int y = y1; y <= y2; ++y, p += kScreenWidth) *p = c;
  if (mark) s.MarkDrawn(x, y1, x, y2);
}

// Bresenham from the first end point to the second. The pixels are kept in a local pointer and
// the error terms in registers: a store through a byte pointer may alias anything, so reaching
// the screen through its object at every step would reload it each time.
void SlopedRun(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  std::uint8_t* const pixels = s.Pixels();
  int err = dx + dy;
  if (OnScreen(x1, y1) && OnScreen(x2, y2)) {
    // Both ends on the screen: so is every pixel between them.
    std::uint8_t* p = pixels + y1 * kScreenWidth + x1;
    const std::ptrdiff_t rowStep = sy * kScreenWidth;
    for (int steps = std::max(dx, -dy);; --steps) {
      *p = c;
      if (steps == 0) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; p += sx; }
      if (e2 <= dx) { err += dx; p += rowStep; }
    }
  } else {
    // Every step clipped on its own, so the pixels on screen are exactly those of the
    // unclipped line.
    int x = x1, y = y1;
    for (;;) {
      if (OnScreen(x, y)) pixels[y * kScreenWidth + x] = c;
      if (x == x2 && y == y2) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
  }
}

}  // namespace

void MarkOnScreenPart(Screen& s, PixelRect area) {
  s.MarkDrawn(std::clamp(area.x1, 0, kScreenWidth - 1), std::clamp(area.y1, 0, kScreenHeight - 1),
              std::clamp(area.x2, 0, kScreenWidth - 1), std::clamp(area.y2, 0, kScreenHeight - 1));
}

void PlotPixel(Screen& s, int x, int y, std::uint8_t c) {
  if (!OnScreen(x, y)) return;
  s.Row(y)[x] = c;
  s.MarkDrawn(x, y, x, y);
}

void DrawLinePixels(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (y1 == y2) return HorizontalRun(s, x1, x2, y1, c, false);
  if (x1 == x2) return VerticalRun(s, x1, y1, y2, c, false);
  SlopedRun(s, x1, y1, x2, y2, c);
}

void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Straight runs are clipped already and mark just that.
  if (y1 == y2) return HorizontalRun(s, x1, x2, y1, c, true);
  if (x1 == x2) return VerticalRun(s, x1, y1, y2, c, true);
  SlopedRun(s, x1, y1, x2, y2, c);
  MarkOnScreenPart(s, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void DrawOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  DrawLine(s, x1, y1, x2, y1, c);
  DrawLine(s, x2, y1, x2, y2, c);
  DrawLine(s, x2, y2, x1, y2, c);
  DrawLine(s, x1, y2, x1, y1, c);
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
  std::uint8_t* p = s.Pixels() + y1 * kScreenWidth + x1;
  if (width == kScreenWidth) {
    std::memset(p, c, width * static_cast<std::size_t>(y2 - y1 + 1));
  } else {
    for (int y = y1; y <= y2; ++y, p += kScreenWidth) std::memset(p, c, width);
  }
  s.MarkDrawn(x1, y1, x2, y2);
}

}  // namespace pc
