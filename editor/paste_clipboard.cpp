#include "editor/paste_clipboard.h"

#include <string>

#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "editor/announcements.h"
#include "editor/clipboard_file.h"
#include "editor/rendering.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"

namespace zed::editor {
namespace {

struct Target {
  int column, row;
};

// Where byte (x, y) of a w x h block lands, 0-based within the block, relative to the cursor.
// Every offset is 0 or more, so nothing lands left of or above the cursor.
Target PasteTarget(PasteMode mode, int x, int y, int w, int h) {
  switch (mode) {
    case PasteMode::Paste: return {x, y};
    case PasteMode::Paste90: return {h - 1 - y, x};
    case PasteMode::Paste180: return {x, h - 1 - y};
    case PasteMode::Paste270: return {y, w - 1 - x};
  }
  return {x, y};
}

// Every byte of the block is read, stored or not, so the rows stay in step with the file; bytes
// missing at its end read as 26.
void PasteBlock(EditorState& s, picture::ByteSource& source, PasteMode mode) {
  const int w = s.AnchorX, h = s.AnchorY;
  const int left = s.CursorX, top = s.CursorY, right = s.PicWidth, bottom = s.PicHeight;
  picture::CellGrid& grid = s.PictureGrid;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t c = picture::ReadDataByte(source);
      const Target t = PasteTarget(mode, x, y, w, h);
      const int column = left + t.column, row = top + t.row;
      if (column <= right && row <= bottom && c != 0) grid[column][row] = c;
    }
}

std::string PasteLegend(PasteMode mode) {
  switch (mode) {
    case PasteMode::Paste: return "Paste";
    case PasteMode::Paste90: return "Paste 90";
    case PasteMode::Paste180: return "Paste 180";
    case PasteMode::Paste270: return "Paste 270";
  }
  return "Paste";
}

}  // namespace

bool ReadClipboardBlock(EditorState& s, picture::ByteSource& source, PasteMode mode) {
  bool tooLong = false;
  picture::SkipTextLine(source, &tooLong);
  const std::int32_t width = picture::ReadNumberLine(source, &tooLong);
  const std::int32_t height = picture::ReadNumberLine(source, &tooLong);
  if (tooLong) return false;
  // The block's size, held where no selection needs it now. Only the low 8 bits count: a size
  // no cut writes (above 240) wraps, a line that is not a number gives 0 and nothing is pasted.
  s.AnchorX = static_cast<std::uint8_t>(width);
  s.AnchorY = static_cast<std::uint8_t>(height);
  PasteBlock(s, source, mode);
  return true;
}

bool PasteClipboard(EditorState& s, PasteMode mode) {
  const std::string legend = PasteLegend(mode);
  pc::DosFile file;
  if (!file.OpenForReading(ClipboardFile)) {
    ClipboardBeep(legend + " failed: the clipboard file " + std::string(ClipboardFile) + ": " +
                  pc::WhyNotReadable(file));
    return false;
  }
  picture::DosFileSource source(file);
  if (!ReadClipboardBlock(s, source, mode)) {
    // Not a clipboard file any cut wrote: refused like a missing one, nothing redrawn.
    file.Close();
    ClipboardBeep(legend + " failed: " + std::string(ClipboardFile) + " is not a clipboard file");
    return false;
  }
  file.Close();
  RepaintCells(s);
  AnnounceCommand(legend + ": " + SpokenSize(s.AnchorX, s.AnchorY) + " at column " +
                  std::to_string(s.CursorX) + ", row " + std::to_string(s.CursorY));
  return true;
}

}  // namespace zed::editor
