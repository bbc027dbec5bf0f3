#pragma once
// Turning colour indices into the pixels of a window that shows the screen at some size.
#include <array>
#include <cstdint>
#include <vector>

#include "frame_layout.h"
#include "screen.h"

namespace pc {

// A window pixel for each colour index, in the window's own 32-bit format.
using PixelPalette = std::array<std::uint32_t, 256>;

// The window pixels that show `area` of the screen when the whole screen is shown at `view`,
// each window pixel taking the screen pixel its top-left corner falls on (nearest neighbour).
// Empty (w or h 0) when `area` is.
ViewRect OutputArea(const ViewRect& view, PixelRect area);

// The parts of an output of `outW` x `outH` pixels outside `view` (which lies within it), as
// at most four rectangles that overlap neither each other nor the view: what a whole frame
// paints black.
std::vector<ViewRect> AroundView(const ViewRect& view, int outW, int outH);

// Paints OutputArea(view, area) with the screen's pixels through `palette`, and nothing else.
// `out` is window pixel (0, 0); rows are `outPitchPixels` words apart.
void ScaleToOutput(const Screen& screen, PixelRect area, const ViewRect& view,
                   const PixelPalette& palette, std::uint32_t* out, int outPitchPixels);

}  // namespace pc
