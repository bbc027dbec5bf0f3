/*
 * Passes UTF-8 texts and clipboard blocks to the current machine's host without code-page
 * conversion. Blocks coming back are rebuilt from text or checked by shape, so callers get only
 * well-formed ones. Announce alone depends on earlier calls.
 */
#include "pc/desktop.h"

#include <string>

#include "pc/clipboard_text.h"
#include "pc/machine.h"

namespace pc {

void SetWindowTitle(std::string_view utf8) { Current().host().SetTitle(utf8); }

void WriteErrorLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  Current().host().WriteError(line);
}

void NotifyUser(std::string_view summary, std::string_view body) {
  Current().host().Notify(Current().programName(), summary, body);
}

bool WriteOutputLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  return Current().host().WriteConsole(line);
}

}  // namespace pc

namespace pc {

void OfferClipboard(std::string_view file) {
  // The text is empty when the file is no block, yet the bytes are still offered.
  Current().host().OfferClipboard(file, ClipboardTextOf(file));
}

std::optional<std::string> BlockFromDesktopClipboard() {
  const std::optional<ClipboardContent> content = Current().host().RequestClipboard();
  if (!content) return std::nullopt;
  if (content->form == ClipboardContent::Form::Text) return ClipboardFileOfText(content->data);
  if (!CutBlockShape(content->data)) return std::nullopt;
  return content->data;
}

void Announce(Announcement kind, std::string_view utf8) {
  Machine& m = Current();
  // Commands and failures skip this comparison, so the same failure twice in a row is told twice.
  if (kind == Announcement::CursorCell || kind == Announcement::CurrentColor) {
    std::string& last = m.lastAnnounced(kind);
    if (last == utf8) return;
    last = std::string(utf8);
  }
  m.host().Announce(kind, utf8);
}

}  // namespace pc
