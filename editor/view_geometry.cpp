#include "editor/view_geometry.h"

#include <algorithm>

namespace zed::editor {
namespace {

std::uint8_t IntoSideRange(std::uint8_t side) {
  return static_cast<std::uint8_t>(std::clamp<int>(side, 1, picture::kMaxSide));
}

}  // namespace

void RecomputeGeometry(PictureView& p) {
  p.PicWidth = IntoSideRange(p.PicWidth);
  p.PicHeight = IntoSideRange(p.PicHeight);
  // The larger side decides; a square picture takes both branches with the same result.
  if (p.PicWidth >= p.PicHeight) {
    p.CellSize = static_cast<std::uint16_t>(kEditAreaLast / p.PicWidth);
    p.PreviewMaxScale = static_cast<std::uint8_t>(kPreviewSide / p.PicWidth);
  }
  if (p.PicHeight >= p.PicWidth) {
    p.CellSize = static_cast<std::uint16_t>(kEditAreaLast / p.PicHeight);
    p.PreviewMaxScale = static_cast<std::uint8_t>(kPreviewSide / p.PicHeight);
  }
  p.PreviewScale = p.PreviewMaxScale;
}

void ClampCursor(PictureView& p) {
  if (p.CursorX > p.PicWidth) p.CursorX = p.PicWidth;
  if (p.CursorY > p.PicHeight) p.CursorY = p.PicHeight;
  // A cursor on the spare row or column would read a cell outside the picture.
  if (p.CursorX < 1) p.CursorX = 1;
  if (p.CursorY < 1) p.CursorY = 1;
}

void SetMouseRange(const PictureView& p, pc::Registers& mouseRegs) {
  mouseRegs.AX = 7;
  mouseRegs.CX = 1;
  mouseRegs.DX = static_cast<std::uint16_t>(p.MouseStep * p.PicWidth - 1);
  pc::Int33(mouseRegs);
  mouseRegs.AX = 8;
  mouseRegs.CX = 1;
  mouseRegs.DX = static_cast<std::uint16_t>(p.MouseStep * p.PicHeight - 1);
  pc::Int33(mouseRegs);
  // A finger or a pen on the edit area points at the cell under it: MouseStep units a cell,
  // CellSize pixels a cell, from the top-left corner of the screen.
  pc::SetPointerScale({0, 0, p.CellSize, p.MouseStep});
}

std::uint8_t MouseToCell(std::uint16_t c, std::uint8_t mouseStep, std::uint8_t side) {
  const int step = std::max<int>(mouseStep, 1);
  const int cell = c / step + 1;
  return static_cast<std::uint8_t>(std::clamp(cell, 1, std::max<int>(side, 1)));
}

pc::PixelRect EditOutline(const PictureView& p, int x, int y) {
  const int s = p.CellSize;
  return {s * (x - 1), s * (y - 1), s * x, s * y};
}

pc::PixelRect EditInterior(const PictureView& p, int x, int y) {
  const int s = p.CellSize;
  return {s * (x - 1) + 1, s * (y - 1) + 1, s * x - 1, s * y - 1};
}

pc::PixelRect PreviewSquare(const PictureView& p, int x, int y) {
  const int s = p.PreviewScale;
  return {kPreviewLeft + s * (x - 1), kPreviewTop + s * (y - 1), kPreviewLeft - 1 + s * x,
          kPreviewTop - 1 + s * y};
}

}  // namespace zed::editor
