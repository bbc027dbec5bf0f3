#pragma once
// The screen shown smaller than its 1024 x 768 pixels. Dropping rows and columns would lose
// one-pixel lines and the strokes of letters; instead each output pixel is the average of the
// screen pixels it covers, each weighted by how much of it lies inside (a box filter), so every
// line stays visible as a fainter one.
#include <array>
#include <cstdint>

#include "hosts/window/frame_layout.h"
#include "pc/pixel_rect.h"
#include "pc/screen.h"

namespace pc {

// An output pixel for each colour index, in the output's own 32-bit format. The averages are
// taken byte by byte, so the format must have 8-bit channels on byte boundaries (XRGB8888,
// ARGB8888, the canvas's RGBA and the like); an alpha byte of 0xFF everywhere stays 0xFF.
using PixelPalette = std::array<std::uint32_t, 256>;

// Whether `view` (where the whole screen goes in the output) is smaller than the screen.
bool Shrunk(const ViewRect& view);

// The output pixels of a shrunk `view` whose area overlaps `area` of the screen (in output
// coordinates): every screen pixel shows in at least one. Empty (w or h 0) when `area` is.
ViewRect ShrunkOutputArea(const ViewRect& view, PixelRect area);

// Paints ShrunkOutputArea(view, area) with the averages of the screen's pixels through
// `palette`, and nothing else. Each output pixel is computed from all the screen pixels it
// covers, so painting the output area of a change gives what a whole frame gives there.
// `out` is output pixel (0, 0); rows are `outPitchPixels` words apart.
void ShrinkToOutput(const Screen& screen, PixelRect area, const ViewRect& view,
                    const PixelPalette& palette, std::uint32_t* out, int outPitchPixels);

}  // namespace pc
