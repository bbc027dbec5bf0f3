#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pc {
namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// Sixteen pixels of one colour, stored at once (a vector register where there are any).
typedef std::uint8_t SixteenPixels __attribute__((vector_size(16)));

// n pixels of colour c from p. Grid lines, outlines and cell interiors are a few to a few dozen
// pixels, where the call to memset costs more than the stores: those are a few overlapping
// stores of 16, 8 or 4 pixels, the last one ending where the run ends.
[[gnu::always_inline]] inline void FillSpan(std::uint8_t* p, int n, std::uint8_t c) {
  if (n >= 64) {
    std::memset(p, c, static_cast<std::size_t>(n));
  } else if (n >= 16) {
    const SixteenPixels v = SixteenPixels{} + c;
    for (int i = 0; i + 16 < n; i += 16) std::memcpy(p + i, &v, 16);
    std::memcpy(p + n - 16, &v, 16);
  } else if (n >= 8) {
    const std::uint64_t v = 0x0101010101010101u * c;
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    const std::uint32_t v = 0x01010101u * c;
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else if (n > 0) {
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
  }
}

// The straight runs draw their clipped part and return it, for the caller to mark; nothing of
// the run on the screen gives the empty rectangle, which marks nothing.
PixelRect HorizontalRun(std::uint8_t* pixels, int x1, int x2, int y, std::uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (y < 0 || y >= kScreenHeight || x1 > x2) return kNoPixels;
  FillSpan(pixels + y * kScreenWidth + x1, x2 - x1 + 1, c);
  return {x1, y, x2, y};
}

PixelRect VerticalRun(std::uint8_t* pixels, int x, int y1, int y2, std::uint8_t c) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x < 0 || x >= kScreenWidth || y1 > y2) return kNoPixels;
  std::uint8_t* p = pixels + y1 * kScreenWidth + x;
  for (int y = y1; y <= y2; ++y, p += kScreenWidth) *p = c;
  return {x, y1, x, y2};
}

void Mark(Screen& s, const PixelRect& r) { s.MarkDrawn(r.x1, r.y1, r.x2, r.y2); }

// Bresenham from the first end point to the second. The pixels are kept in a local pointer and
// the error terms in registers: a store through a byte pointer may alias anything, so reaching
// the screen through its object at every step would reload it each time.
void SlopedRun(std::uint8_t* const pixels, int x1, int y1, int x2, int y2, std::uint8_t c) {
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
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

void DrawLinePixels(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (y1 == y2) {
    HorizontalRun(pixels, x1, x2, y1, c);
  } else if (x1 == x2) {
    VerticalRun(pixels, x1, y1, y2, c);
  } else {
    SlopedRun(pixels, x1, y1, x2, y2, c);
  }
}

void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Straight runs are clipped already and mark just that.
  if (y1 == y2) return Mark(s, HorizontalRun(s.Pixels(), x1, x2, y1, c));
  if (x1 == x2) return Mark(s, VerticalRun(s.Pixels(), x1, y1, y2, c));
  SlopedRun(s.Pixels(), x1, y1, x2, y2, c);
  MarkOnScreenPart(s, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void DrawOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  // The four sides in Rectangle's order, marked at once: the union of what each drew.
  std::uint8_t* const pixels = s.Pixels();
  PixelRect area = HorizontalRun(pixels, x1, x2, y1, c);
  area.Include(VerticalRun(pixels, x2, y1, y2, c));
  area.Include(HorizontalRun(pixels, x2, x1, y2, c));
  area.Include(VerticalRun(pixels, x1, y2, y1, c));
  Mark(s, area);
}

void FillRect(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const int width = x2 - x1 + 1;
  std::uint8_t* p = s.Pixels() + y1 * kScreenWidth + x1;
  if (width == kScreenWidth) {
    std::memset(p, c, static_cast<std::size_t>(width) * static_cast<std::size_t>(y2 - y1 + 1));
  } else {
    for (int y = y1; y <= y2; ++y, p += kScreenWidth) FillSpan(p, width, c);
  }
  s.MarkDrawn(x1, y1, x2, y2);
}

}  // namespace pc
