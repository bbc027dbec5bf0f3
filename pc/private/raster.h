#pragma once
// Clipped drawing into video memory; the graphics library and the font renderer both use it.
// The runs are inline: most drawing calls draw a few pixels, and the call to reach them would
// cost more than the pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/screen.h"

namespace pc {

void PlotPixel(Screen& s, int x, int y, std::uint8_t c);

// Whether PutImageRowsKeeping may store through a mask where the processor can (it may by
// default): tests turn it off to check the blend every other processor takes.
void AllowMaskedStores(bool allowed);
void MarkOnScreenPart(Screen& s, PixelRect area);

inline bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Sixteen pixels of one colour, stored at once (a vector register where there are any).
typedef std::uint8_t SixteenPixels __attribute__((vector_size(16)));

// n >= 32 pixels of colour c from p, out of line (so FillSpan stays small where it is inlined).
void FillLongSpan(std::uint8_t* p, int n, std::uint8_t c);

// n pixels of colour c from p. Grid lines, outlines and cell interiors are a few to a few dozen
// pixels, where the call to memset costs more than the stores: those are a few overlapping
// stores of 16, 8 or 4 pixels, the last one ending where the run ends.
[[gnu::always_inline]] inline void FillSpan(std::uint8_t* p, int n, std::uint8_t c) {
  if (n < 4) {
    if (n <= 0) return;
    p[0] = c;
    p[n / 2] = c;
    p[n - 1] = c;
  } else if (n < 8) {
    const std::uint32_t v = 0x01010101u * c;
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else if (n < 16) {
    const std::uint64_t v = 0x0101010101010101u * c;
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n < 64) {
    const SixteenPixels v = SixteenPixels{} + c;
    for (int i = 0; i + 16 < n; i += 16) std::memcpy(p + i, &v, 16);
    std::memcpy(p + n - 16, &v, 16);
  } else {
    FillLongSpan(p, n, c);
  }
}

// The straight runs draw their clipped part and return it, for the caller to mark; nothing of
// the run on the screen gives the empty rectangle, which marks nothing.
inline PixelRect HorizontalRun(std::uint8_t* pixels, int x1, int x2, int y, std::uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kScreenWidth - 1);
  if (y < 0 || y >= kScreenHeight || x1 > x2) return kNoPixels;
  FillSpan(pixels + y * kScreenWidth + x1, x2 - x1 + 1, c);
  return {x1, y, x2, y};
}

// n pixels of colour c down from p, four rows a step: the loop's own work is most of a
// column's cost otherwise.
[[gnu::always_inline]] inline void FillColumn(std::uint8_t* p, int n, std::uint8_t c) {
  for (; n >= 4; n -= 4, p += 4 * kScreenWidth) {
    p[0] = c;
    p[kScreenWidth] = c;
    p[2 * kScreenWidth] = c;
    p[3 * kScreenWidth] = c;
  }
  for (; n > 0; --n, p += kScreenWidth) *p = c;
}

inline PixelRect VerticalRun(std::uint8_t* pixels, int x, int y1, int y2, std::uint8_t c) {
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, kScreenHeight - 1);
  if (x < 0 || x >= kScreenWidth || y1 > y2) return kNoPixels;
  FillColumn(pixels + y1 * kScreenWidth + x, y2 - y1 + 1, c);
  return {x, y1, x, y2};
}

// A sloped line with an end off the screen, every step clipped on its own, so that the pixels
// on the screen are exactly those of the unclipped line.
void ClippedSlopedRun(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t c);

// Bresenham from the first end point to the second. The pixels are kept in a local pointer and
// the error terms in registers: a store through a byte pointer may alias anything, so reaching
// the screen through its object at every step would reload it each time.
inline void SlopedRun(std::uint8_t* const pixels, int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Both ends on the screen: so is every pixel between them.
  if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return ClippedSlopedRun(pixels, x1, y1, x2, y2, c);
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const std::ptrdiff_t rowStep = y1 < y2 ? kScreenWidth : -kScreenWidth;
  int err = dx + dy;
  std::uint8_t* p = pixels + y1 * kScreenWidth + x1;
  for (int steps = std::max(dx, -dy);; --steps) {
    *p = c;
    if (steps == 0) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; p += sx; }
    if (e2 <= dx) { err += dx; p += rowStep; }
  }
}

// A sloped line and its mark, out of line: the straight ones are most of the calls, and need
// few registers when this is not inlined beside them.
void DrawSlopedLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);

inline void Mark(Screen& s, const PixelRect& r) { s.MarkDrawn(r.x1, r.y1, r.x2, r.y2); }

// One pixel wide, both end points drawn; pixels off the screen are dropped.
inline void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  // Straight runs are clipped already and mark just that.
  if (y1 == y2) return Mark(s, HorizontalRun(s.Pixels(), x1, x2, y1, c));
  if (x1 == x2) return Mark(s, VerticalRun(s.Pixels(), x1, y1, y2, c));
  DrawSlopedLine(s, x1, y1, x2, y2, c);
}

// The same pixels without recording the area, for a caller that records the area of many lines
// at once (MarkOnScreenPart, with the lines' end points' bounds) into video memory it reached
// once for all of them (Screen::Pixels).
inline void DrawLinePixels(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t c) {
  if (y1 == y2) {
    HorizontalRun(pixels, x1, x2, y1, c);
  } else if (x1 == x2) {
    VerticalRun(pixels, x1, y1, y2, c);
  } else {
    SlopedRun(pixels, x1, y1, x2, y2, c);
  }
}

// A rectangle's outline with a side off the screen: each side clipped on its own, marked at once
// with the union of what each drew.
void DrawClippedOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);

// The four sides of a rectangle as Rectangle draws them, corners in any order.
inline void DrawOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (left < 0 || right >= kScreenWidth || top < 0 || bottom >= kScreenHeight)
    return DrawClippedOutline(s, x1, y1, x2, y2, c);
  // Wholly on the screen, as outlines nearly always are: the rows, and the columns between them.
  const int width = right - left + 1;
  std::uint8_t* const corner = s.Pixels() + top * kScreenWidth + left;
  FillSpan(corner, width, c);
  FillSpan(corner + (bottom - top) * kScreenWidth, width, c);
  FillColumn(corner + kScreenWidth, bottom - top - 1, c);
  FillColumn(corner + kScreenWidth + width - 1, bottom - top - 1, c);
  s.MarkDrawn(left, top, right, bottom);
}

// Filled, both corners included, corners in any order.
inline void FillRect(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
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
