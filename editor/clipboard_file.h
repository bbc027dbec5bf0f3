#pragma once
// The clipboard: one file in the current directory, laid out like a picture file with its own
// identification text and the size of the cut block. It outlives the program and is shared by
// every run started in the same directory.
#include <string_view>

namespace zed::editor {

inline constexpr std::string_view ClipboardFile = "ZEDCELLS.TMP";

// Replaces the clipboard file with `bytes`: written beside itself and renamed into place only
// once every byte reached the disk, so a failed or interrupted write never leaves half a
// clipboard for the pastes to read. False, with the old file as it was, when it cannot be.
bool WriteClipboardFile(std::string_view bytes);

// 2000 Hz for 200 ms: the clipboard file could not be written or opened, or no block came from
// the desktop's clipboard. `words` say it to a screen reader first.
void ClipboardBeep(std::string_view words);

}  // namespace zed::editor
