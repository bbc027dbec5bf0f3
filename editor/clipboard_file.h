#pragma once
// The clipboard: one file in the current directory, laid out like a picture file with its own
// identification text and the size of the cut block. It outlives the program and is shared by
// every run started in the same directory.
#include <string_view>

namespace zed::editor {

inline constexpr std::string_view ClipboardFile = "ZEDCELLS.TMP";

// 2000 Hz for 200 ms: the clipboard file could not be written or opened.
void ClipboardBeep();

}  // namespace zed::editor
