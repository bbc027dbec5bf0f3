/*
 * Converts an inclusive rectangle of colour indices to 32-bit pixels through the default palette.
 */
#include "frame_convert.h"

#include "palette.h"

namespace pc {

void ConvertToArgb(const Screen& screen, PixelRect area, std::uint32_t* dst, int dstPitchPixels) {
  if (area.Empty()) return;
  const std::uint32_t* argb = DefaultPaletteArgb().data();
  const int width = area.x2 - area.x1 + 1;
  for (int y = area.y1; y <= area.y2; ++y) {
    const std::uint8_t* src = screen.Row(y) + area.x1;
    for (int x = 0; x < width; ++x) dst[x] = argb[src[x]];
    // dst begins at the area's corner, so only its pitch is added.
    dst += dstPitchPixels;
  }
}

}  // namespace pc
