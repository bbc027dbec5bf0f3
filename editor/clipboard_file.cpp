#include "editor/clipboard_file.h"

#include "pc/speaker.h"

namespace zed::editor {

void ClipboardBeep() {
  pc::Sound(2000);
  pc::Delay(200);
  pc::NoSound();
}

}  // namespace zed::editor
