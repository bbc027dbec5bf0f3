#pragma once
// What the editor tells a screen reader, in words and never on the screen: the cursor cell and
// the current colour as the status boxes show them, each command as it begins, asks for
// something and ends, and every failure tone.
#include <string>
#include <string_view>

#include "editor/editor_state.h"

namespace zed::editor {

// "Column 3, row 5, colour 26": said again only when it changes.
void AnnounceCellStatus(const EditorState& s);
// "Current colour 26": said again only when it changes.
void AnnounceColorStatus(const EditorState& s);
void AnnounceCommand(std::string_view words);
// Said just before the tone sounds.
void AnnounceFailure(std::string_view words);

// A file name (code page 866) in the words' UTF-8, as its own name without the directory.
std::string SpokenName(std::string_view fileName);
// "40 by 40 cells".
std::string SpokenSize(int width, int height);

}  // namespace zed::editor
