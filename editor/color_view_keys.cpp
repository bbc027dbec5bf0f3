/*
 * Each command changes one part of the shared editor state first and then refreshes what depends
 * on it, so the drawing and mouse calls see the new value. The two bounded commands return at
 * their limit without drawing or speaking.
 */
#include "editor/color_view_keys.h"

#include <string>

#include "editor/announcements.h"
#include "editor/rendering.h"
#include "editor/view_geometry.h"

namespace zed::editor {

void GetColor(EditorState& s) {
  s.CurrentColor = s.PictureGrid[s.CursorX][s.CursorY];
  ShowColorStatus(s);
}

void ReChangeCol(EditorState& s) {
  // Taken before the first change, so the result does not depend on the order of the cells.
  const std::uint8_t replaced = s.PictureGrid[s.CursorX][s.CursorY];
  for (int y = 1; y <= s.PicHeight; ++y)
    for (int x = 1; x <= s.PicWidth; ++x)
      if (s.PictureGrid[x][y] == replaced) s.PictureGrid[x][y] = s.CurrentColor;
  RepaintCells(s);
  AnnounceCommand("Colour " + std::to_string(replaced) + " replaced by colour " +
                  std::to_string(s.CurrentColor) + " everywhere");
}

void StepColor(EditorState& s, int step) {
  // The cast back to eight bits does the wrapping: 255 stepped by 1 gives 0, and 0 stepped by -1
  // gives 255.
  s.CurrentColor = static_cast<std::uint8_t>(s.CurrentColor + step);
  ShowColorStatus(s);
}

void ChangeMouseStep(EditorState& s, int delta) {
  // The smaller side sets the upper limit: in a 40 by 25 picture the step stops at 25. Only the
  // sign of `delta` is tested, so the bounds hold for steps of 1 and -1.
  const bool allowed = delta > 0 ? s.MouseStep < s.PicWidth && s.MouseStep < s.PicHeight
                                 : s.MouseStep > 2;
  if (!allowed) return;
  s.MouseStep = static_cast<std::uint8_t>(s.MouseStep + delta);
  SetMouseRange(s, s.MouseRegs);
  AnnounceCommand(std::string(delta > 0 ? "Cursor slower" : "Cursor faster") + ": " +
                  std::to_string(s.MouseStep) + " mouse steps a cell");
}

void ZoomPreview(EditorState& s, int delta) {
  const bool allowed = delta > 0 ? s.PreviewScale < s.PreviewMaxScale : s.PreviewScale > 1;
  if (!allowed) return;
  s.PreviewScale = static_cast<std::uint8_t>(s.PreviewScale + delta);
  DrawPreview(s);
  AnnounceCommand("Preview " + std::to_string(s.PreviewScale) + " pixels a cell");
}

}  // namespace zed::editor
