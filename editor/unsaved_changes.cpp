/*
 * Finds unsaved work by comparing the picture with a full copy of its size and cells, so no
 * command has to maintain a changed flag.
 */
#include "editor/unsaved_changes.h"

#include <algorithm>

namespace zed::editor {
namespace {

std::vector<std::uint8_t> CellsInFileOrder(const EditorState& s) {
  std::vector<std::uint8_t> cells;
  cells.reserve(static_cast<std::size_t>(s.PicWidth) * s.PicHeight);
  for (int y = 1; y <= s.PicHeight; ++y)
    for (int x = 1; x <= s.PicWidth; ++x) cells.push_back(s.PictureGrid[x][y]);
  return cells;
}

}  // namespace

void NoteSavedPicture(EditorState& s) {
  s.Saved.width = s.PicWidth;
  s.Saved.height = s.PicHeight;
  s.Saved.cells = CellsInFileOrder(s);
}

bool HasUnsavedChanges(const EditorState& s) {
  const std::vector<std::uint8_t> cells = CellsInFileOrder(s);
  // Sizes count too: a blank 2x3 and a blank 3x2 picture flatten to the same six zeros.
  if (s.Saved.width == s.PicWidth && s.Saved.height == s.PicHeight && s.Saved.cells == cells)
    return false;
  // A blank picture with a file name still counts as changed.
  const bool blank = std::all_of(cells.begin(), cells.end(), [](std::uint8_t c) { return c == 0; });
  return !(blank && s.FileName.empty());
}

}  // namespace zed::editor
