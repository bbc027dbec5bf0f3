#pragma once
// Clipped drawing into video memory; the graphics library and the font renderer both use it.
#include <cstdint>

#include "screen.h"

namespace pc {

void PlotPixel(Screen& s, int x, int y, std::uint8_t c);
// One pixel wide, both end points drawn; pixels off the screen are dropped.
void DrawLine(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);
// The same pixels without recording the area, for a caller that records the area of many lines
// at once (MarkOnScreenPart, with the lines' end points' bounds) into video memory it reached
// once for all of them (Screen::Pixels).
void DrawLinePixels(std::uint8_t* pixels, int x1, int y1, int x2, int y2, std::uint8_t c);
void MarkOnScreenPart(Screen& s, PixelRect area);
// The four sides of a rectangle as Rectangle draws them, in its order.
void DrawOutline(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);
// Filled, both corners included, corners in any order.
void FillRect(Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c);

}  // namespace pc
