#include "editor/cut_to_clipboard.h"

#include <cstdint>

#include "dos/safe_write.h"
#include "editor/clipboard_file.h"
#include "editor/rectangle_selection.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "pc/keyboard.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"

namespace zed::editor {
namespace {

constexpr std::uint8_t kCutFrame = 10;

// The clipboard is written beside itself and renamed into place only once every byte reached
// the disk, so a failed or interrupted cut never leaves half a clipboard for the pastes to read.
bool WriteClipboard(const EditorState& s) {
  return pc::ReplaceFile(ClipboardFile, [&s](pc::DosFile& file) {
    picture::DosFileSink sink(file);
    picture::WriteCellBlock(sink, picture::ClipboardFileHeader, s.PictureGrid, s.AnchorX, s.AnchorY,
                   s.CursorX - s.AnchorX + 1, s.CursorY - s.AnchorY + 1);
  });
}

}  // namespace

bool CutToClipboard(EditorState& s) {
  const bool confirmed = TrackSelection(s, kCutFrame, /*innerFrame=*/false, pc::scan::F9);
  if (confirmed && !WriteClipboard(s)) ClipboardBeep();
  // No cell changed, so neither view is repainted; the frame lies on grid lines.
  DrawSelectionFrame(s, GridColor);
  return confirmed;
}

}  // namespace zed::editor
