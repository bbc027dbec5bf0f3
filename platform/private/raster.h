#pragma once
// Clipped drawing into video memory; the graphics library and the font renderer both use it.
#include <cstdint>

#include "screen.h"

namespace pc {

void PlotPixel(Screen& s, int x, int y, std::uint8_t c);
// One pixel wide, both end points drawn; pixels off the screen are dropped.
void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);
// Filled, both corners included, corners in any order.
void FillRect(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);

}  // namespace pc
