#pragma once
// Turning colour indices into the pixels of a window that shows the screen at some size.
#include <cstdint>
#include <vector>

#include "hosts/window/box_filter.h"
#include "hosts/window/frame_layout.h"
#include "pc/screen.h"

namespace pc {

// `view` is where FitScreen puts the whole screen: a whole multiple of its size, each screen
// pixel a block of window pixels, or smaller than the screen, each window pixel the average of
// the screen pixels it covers (box_filter.h).

// The window pixels that show `area` of the screen. Empty (w or h 0) when `area` is.
ViewRect OutputArea(const ViewRect& view, PixelRect area);

// The parts of an output of `outW` x `outH` pixels outside `view` (which lies within it), as
// at most four rectangles that overlap neither each other nor the view: what a whole frame
// paints black.
std::vector<ViewRect> AroundView(const ViewRect& view, int outW, int outH);

// Paints OutputArea(view, area) with the screen's pixels through `palette` (a window pixel for
// each colour index, in the window's own 32-bit format), and nothing else.
// `out` is window pixel (0, 0); rows are `outPitchPixels` words apart.
void ScaleToOutput(const Screen& screen, PixelRect area, const ViewRect& view,
                   const PixelPalette& palette, std::uint32_t* out, int outPitchPixels);

}  // namespace pc
