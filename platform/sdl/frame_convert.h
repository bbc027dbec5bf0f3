#pragma once
// Turning colour indices into the 32-bit pixels a window shows.
#include <cstdint>

#include "screen.h"

namespace pc {

// Converts `area` of the screen (inclusive, inside the screen) to 0xAARRGGBB words through the
// default palette. `dst` points at the pixel for (area.x1, area.y1); rows are `dstPitchPixels`
// words apart.
void ConvertToArgb(const Screen& screen, PixelRect area, std::uint32_t* dst, int dstPitchPixels);

}  // namespace pc
