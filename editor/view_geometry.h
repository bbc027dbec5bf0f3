#pragma once
// How the picture size decides the edit area and preview scales, and how the mouse, the cells
// and the screen pixels map onto each other.
#include <cstdint>

#include "editor/screen_layout.h"
#include "pc/mouse_driver.h"
#include "pc/pixel_rect.h"
#include "picture/picture_model.h"

namespace zed::editor {

// What the editor shows of the picture and how: the cursor cell, the scales of both views and
// how far the mouse moves for one cell.
struct ViewState {
  std::uint8_t CursorX = 1;     // the cursor cell, 1-based
  std::uint8_t CursorY = 1;
  std::uint16_t CellSize = 0;   // pixels per cell step in the edit area
  std::uint8_t PreviewMaxScale = 0;
  std::uint8_t PreviewScale = 0;
  std::uint8_t MouseStep = 10;  // mouse driver units per cell, never below 2
};

// The picture with the editor's view of it: what the geometry is derived from and kept
// consistent with.
struct PictureView : picture::PictureModel, ViewState {};

// Sets CellSize, PreviewMaxScale and PreviewScale (the zoom goes back to its largest value).
// A side outside 1..240 is first brought to the nearer bound, so nothing derived from it, and
// nothing drawn with it, can divide by zero or leave its area.
void RecomputeGeometry(PictureView& p);

// Pulls the cursor back inside the picture.
void ClampCursor(PictureView& p);

// Gives the mouse driver the range 1..MouseStep * side - 1 on both axes.
void SetMouseRange(const PictureView& p, pc::Registers& mouseRegs);

// The cell under mouse coordinate c (CX or DX): c div MouseStep + 1, brought into 1..side so
// that a position the driver should never have reported still names a cell of the picture.
std::uint8_t MouseToCell(std::uint16_t c, std::uint8_t mouseStep, std::uint8_t side);

// Screen rectangles of a cell (x, y).
pc::PixelRect EditOutline(const PictureView& p, int x, int y);
pc::PixelRect EditInterior(const PictureView& p, int x, int y);
pc::PixelRect PreviewSquare(const PictureView& p, int x, int y);

}  // namespace zed::editor
