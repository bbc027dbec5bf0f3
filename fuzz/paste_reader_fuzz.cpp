// The paste reader on any clipboard file, in every mode, at several cursor cells of several
// picture sizes: the picture must come out as the plain reading of the paste rule gives it, and
// no cell outside the picture (or in the grid's spare border) may change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>

#include "editor/editor_state.h"
#include "editor/paste_clipboard.h"
#include "fuzz/reference_reader.h"
#include "picture/byte_stream.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

struct Size {
  int width, height;
};
struct Cell {
  int x, y;
};

constexpr Size kSizes[] = {{1, 1}, {5, 3}, {2, 9}, {40, 40}, {240, 240}, {240, 1}};
constexpr zed::editor::PasteMode kModes[] = {zed::editor::PasteMode::Paste, zed::editor::PasteMode::Paste90,
                                     zed::editor::PasteMode::Paste180, zed::editor::PasteMode::Paste270};

void FillPattern(zed::picture::CellGrid& grid) {
  for (int x = 0; x < zed::picture::kGridSide; ++x)
    for (int y = 0; y < zed::picture::kGridSide; ++y) grid[x][y] = static_cast<std::uint8_t>(x * 3 + y * 5 + 7);
}

// The paste written out the plain way: byte (x, y) of a w x h block lands on the cursor cell plus
// the mode's offsets, when that lies inside the picture and the byte is not 0.
// A file with a line longer than any cut writes pastes nothing: false.
bool ReferencePaste(std::span<const std::uint8_t> bytes, zed::editor::PasteMode mode, Size picture,
                    Cell cursor, zed::picture::CellGrid& grid, int& w, int& h) {
  reference::ByteReader in(bytes);
  in.TextLine();
  const std::int32_t width = in.NumberLine(), height = in.NumberLine();
  if (in.tooLong) return false;
  w = static_cast<std::uint8_t>(width);
  h = static_cast<std::uint8_t>(height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t c = in.DataByte();
      int dx = x, dy = y;
      if (mode == zed::editor::PasteMode::Paste90) dx = h - 1 - y, dy = x;
      if (mode == zed::editor::PasteMode::Paste180) dy = h - 1 - y;
      if (mode == zed::editor::PasteMode::Paste270) dx = y, dy = w - 1 - x;
      const int column = cursor.x + dx, row = cursor.y + dy;
      if (c != 0 && column <= picture.width && row <= picture.height) grid[column][row] = c;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  static auto state = std::make_unique<zed::editor::EditorState>();
  static auto want = std::make_unique<zed::picture::CellGrid>();
  // Every mode on each input; the picture size and the cursor cell taken in turn by the input's
  // length, so that the corpus covers them all while each run stays short.
  constexpr int kCursorsPerSize = 4;
  const int pick = static_cast<int>(size % (std::size(kSizes) * kCursorsPerSize));
  const Size picture = kSizes[pick / kCursorsPerSize];
  const Cell cursors[kCursorsPerSize] = {
      {1, 1},
      {picture.width, picture.height},
      {picture.width > 1 ? picture.width - 1 : 1, picture.height / 2 + 1},
      {picture.width / 2 + 1, picture.height > 1 ? picture.height - 1 : 1}};
  const Cell cursor = cursors[pick % kCursorsPerSize];
  for (const zed::editor::PasteMode mode : kModes) {
    FillPattern(state->PictureGrid);
    FillPattern(*want);
    state->PicWidth = static_cast<std::uint8_t>(picture.width);
    state->PicHeight = static_cast<std::uint8_t>(picture.height);
    state->CursorX = static_cast<std::uint8_t>(cursor.x);
    state->CursorY = static_cast<std::uint8_t>(cursor.y);
    state->AnchorX = 77;
    state->AnchorY = 78;
    zed::picture::MemorySource source(bytes);
    const bool pasted = zed::editor::ReadClipboardBlock(*state, source, mode);
    int w = 77, h = 78;
    Check(pasted == ReferencePaste(bytes, mode, picture, cursor, *want, w, h));
    Check(state->AnchorX == w && state->AnchorY == h);
    Check(std::memcmp(state->PictureGrid.data(), want->data(), sizeof(zed::picture::CellGrid)) == 0);
    // The cursor and the picture's size are the reader's to leave alone.
    Check(state->CursorX == cursor.x && state->CursorY == cursor.y);
    Check(state->PicWidth == picture.width && state->PicHeight == picture.height);
  }
  return 0;
}
