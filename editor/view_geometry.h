#pragma once
// How the picture size decides the edit area and preview scales, and how the mouse, the cells
// and the screen pixels map onto each other.
#include <cstdint>

#include "picture/picture_model.h"
#include "platform/mouse_driver.h"
#include "platform/pixel_rect.h"

namespace zed::picture {

// The square the picture is drawn in with its grid, and the preview beside it.
inline constexpr int kEditAreaLast = 767;        // x and y 0..767
inline constexpr int kPreviewLeft = 783;         // x 783..1023
inline constexpr int kPreviewTop = 161;          // y 161..401
inline constexpr int kPreviewRight = 1023;
inline constexpr int kPreviewBottom = 401;
inline constexpr int kPreviewSide = 240;         // pixels the picture may cover

// Sets CellSize, PreviewMaxScale and PreviewScale (the zoom goes back to its largest value).
// A side outside 1..240 is first brought to the nearer bound, so nothing derived from it, and
// nothing drawn with it, can divide by zero or leave its area.
void RecomputeGeometry(PictureModel& p);

// Pulls the cursor back inside the picture.
void ClampCursor(PictureModel& p);

// Gives the mouse driver the range 1..MouseStep * side - 1 on both axes.
void SetMouseRange(const PictureModel& p, pc::Registers& mouseRegs);

// The cell under mouse coordinate c (CX or DX): c div MouseStep + 1, brought into 1..side so
// that a position the driver should never have reported still names a cell of the picture.
std::uint8_t MouseToCell(std::uint16_t c, std::uint8_t mouseStep, std::uint8_t side);

// Screen rectangles of a cell (x, y).
pc::PixelRect EditOutline(const PictureModel& p, int x, int y);
pc::PixelRect EditInterior(const PictureModel& p, int x, int y);
pc::PixelRect PreviewSquare(const PictureModel& p, int x, int y);

}  // namespace zed::picture
