/*
 * Writes the clipboard file by whole replacement and signals clipboard failures in words, then
 * with a tone that lasts until NoSound.
 */
#include "editor/clipboard_file.h"

#include "dos/safe_write.h"
#include "editor/announcements.h"
#include "pc/speaker.h"

namespace zed::editor {

bool WriteClipboardFile(std::string_view bytes) {
  return pc::ReplaceFile(ClipboardFile, [bytes](pc::DosFile& file) {
    file.WriteText(bytes);
  });
}

void ClipboardBeep(std::string_view words) {
  AnnounceFailure(words);
  pc::Sound(2000);
  pc::Delay(200);
  pc::NoSound();
}

}  // namespace zed::editor
