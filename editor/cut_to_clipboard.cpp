#include "editor/cut_to_clipboard.h"

#include <cstdint>
#include <string>

#include "dos/safe_write.h"
#include "editor/announcements.h"
#include "editor/clipboard_file.h"
#include "editor/rectangle_selection.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "pc/keyboard.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
#include "pc/desktop.h"
#include "pc/keyboard.h"

namespace zed::editor {
namespace {

constexpr std::uint8_t kCutFrame = 10;

// The clipboard file's bytes for the selected block.
std::string CutBlock(const EditorState& s) {
  picture::MemorySink sink;
  picture::WriteCellBlock(sink, picture::ClipboardFileHeader, s.PictureGrid, s.AnchorX, s.AnchorY,
                          s.CursorX - s.AnchorX + 1, s.CursorY - s.AnchorY + 1);
  return std::string(sink.bytes().begin(), sink.bytes().end());
}

// The file first, then the desktop's clipboard: what another program pastes is what F5 pastes.
void CopyBlock(const EditorState& s) {
  const std::string block = CutBlock(s);
  if (!WriteClipboardFile(block)) {
    ClipboardBeep("Cut failed: the clipboard file " + std::string(ClipboardFile) +
                  " could not be written");
    return;
  }
  pc::OfferClipboard(block);
  AnnounceCommand("Copied " + SpokenSize(s.CursorX - s.AnchorX + 1, s.CursorY - s.AnchorY + 1) +
                  " to the clipboard");
}

}  // namespace

bool CutToClipboard(EditorState& s) {
  AnnounceCommand("Cut: span the rectangle, F9 again to copy it");
  const bool confirmed = TrackSelection(s, kCutFrame, /*innerFrame=*/false, pc::scan::F9);
  if (confirmed) {
    CopyBlock(s);
  } else {
    AnnounceCommand("Cut cancelled");
  }
  // No cell changed, so neither view is repainted; the frame lies on grid lines.
  DrawSelectionFrame(s, GridColor);
  return confirmed;
}

}  // namespace zed::editor
