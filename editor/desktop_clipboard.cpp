/*
 * Fetches a block from the desktop's clipboard, stores it as the clipboard file and announces its
 * size. Either failure ends early with words and the tone.
 */
#include <optional>
#include <string>

#include "editor/announcements.h"
#include "editor/clipboard_file.h"
#include "editor/desktop_clipboard.h"
#include "pc/clipboard_text.h"
#include "pc/desktop.h"

namespace zed::editor {

bool TakeDesktopClipboard(EditorState&) {
  const std::optional<std::string> block = pc::BlockFromDesktopClipboard();
  if (!block) {
    ClipboardBeep("Nothing to take: the system clipboard holds no block of cells");
    return false;
  }
  if (!WriteClipboardFile(*block)) {
    ClipboardBeep("The block from the system clipboard could not be written to " +
                  std::string(ClipboardFile));
    return false;
  }
  // Dereferenced without a test, so this relies on each block handed over above having a readable
  // shape.
  const pc::BlockShape shape = *pc::CutBlockShape(*block);
  AnnounceCommand("Took a block of " + SpokenSize(shape.width, shape.height) +
                  " from the system clipboard: F5 to F8 paste it");
  return true;
}

}  // namespace zed::editor
