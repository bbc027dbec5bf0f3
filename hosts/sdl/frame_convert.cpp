#include "hosts/sdl/frame_convert.h"

#include <cstring>
#include <vector>

namespace pc {
namespace {

// The first window pixel (counted from the view's edge) showing screen pixel `first`: window
// pixel k shows screen pixel floor(k * screenSize / viewSize).
int FirstShowing(int first, int viewSize, int screenSize) {
  return static_cast<int>((static_cast<long>(first) * viewSize + screenSize - 1) / screenSize);
}

constexpr int kRun = 8;  // screen pixels looked at as one word

// Whether the kRun indices at `src` are all one colour: the screen is mostly drawn areas, and a
// run costs one comparison and a fill instead of a lookup a pixel.
bool OneColour(const std::uint8_t* src) {
  std::uint64_t v;
  std::memcpy(&v, src, sizeof v);
  return v == (v & 0xFFu) * 0x0101010101010101u;
}

// Scale 1, a lookup a pixel, one-colour runs filled.
void ScaleRowOnce(const std::uint8_t* src, int count, const PixelPalette& palette, std::uint32_t* out) {
  int x = 0;
  for (; x + kRun <= count; x += kRun) {
    if (OneColour(src + x)) {
      const std::uint32_t v = palette[src[x]];
      for (int k = 0; k < kRun; ++k) out[x + k] = v;
    } else {
      for (int k = 0; k < kRun; ++k) out[x + k] = palette[src[x + k]];
    }
  }
  for (; x < count; ++x) out[x] = palette[src[x]];
}

// Whole scales: each screen pixel becomes `scale` equal window pixels. (At larger scales the
// stores, not the lookups, are the cost: runs do not pay there.)
void ScaleRowWhole(const std::uint8_t* src, int count, int scale, const PixelPalette& palette,
                   std::uint32_t* out) {
  if (scale == 1) {
    ScaleRowOnce(src, count, palette, out);
    return;
  }
  for (int x = 0; x < count; ++x) {
    const std::uint32_t v = palette[src[x]];
    for (int k = 0; k < scale; ++k) *out++ = v;
  }
}

}  // namespace

ViewRect OutputArea(const ViewRect& view, PixelRect area) {
  if (Shrunk(view)) return ShrunkOutputArea(view, area);
  if (area.Empty() || view.w <= 0 || view.h <= 0) return {};
  const int left = FirstShowing(area.x1, view.w, kScreenWidth);
  const int right = FirstShowing(area.x2 + 1, view.w, kScreenWidth);
  const int top = FirstShowing(area.y1, view.h, kScreenHeight);
  const int bottom = FirstShowing(area.y2 + 1, view.h, kScreenHeight);
  if (right <= left || bottom <= top) return {};
  return {view.x + left, view.y + top, right - left, bottom - top};
}

std::vector<ViewRect> AroundView(const ViewRect& view, int outW, int outH) {
  std::vector<ViewRect> around;
  const auto add = [&around](int x, int y, int w, int h) {
    if (w > 0 && h > 0) around.push_back({x, y, w, h});
  };
  add(0, 0, outW, view.y);
  add(0, view.y + view.h, outW, outH - view.y - view.h);
  add(0, view.y, view.x, view.h);
  add(view.x + view.w, view.y, outW - view.x - view.w, view.h);
  return around;
}

void ScaleToOutput(const Screen& screen, PixelRect area, const ViewRect& view,
                   const PixelPalette& palette, std::uint32_t* out, int outPitchPixels) {
  if (Shrunk(view)) {
    ShrinkToOutput(screen, area, view, palette, out, outPitchPixels);
    return;
  }
  const ViewRect o = OutputArea(view, area);
  if (o.w <= 0 || o.h <= 0) return;
  const int scale = view.w / kScreenWidth;
  const std::size_t rowBytes = static_cast<std::size_t>(o.w) * sizeof(std::uint32_t);
  for (int sy = area.y1; sy <= area.y2; ++sy) {
    std::uint32_t* first = out + static_cast<long>(view.y + sy * scale) * outPitchPixels + o.x;
    ScaleRowWhole(screen.Row(sy) + area.x1, area.x2 - area.x1 + 1, scale, palette, first);
    // The rows that repeat a screen row are copies of its first.
    for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<long>(k) * outPitchPixels, first, rowBytes);
  }
}

}  // namespace pc
