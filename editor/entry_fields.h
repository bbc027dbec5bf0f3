#pragma once
// The two inline entry fields: a file name typed into the name box, a picture side typed into a
// size box. Both wait for keys in a loop of their own; the mouse is not polled meanwhile.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/editor_state.h"
#include "editor/screen_layout.h"

namespace zed::editor {

// Up to 8 name characters, echoed in colour 10 at the name box. Ended by Enter: the upper-cased
// text (possibly empty), the echo still standing; nothing when Esc cancelled it, after the box
// shows FileName again in colour 2.
std::optional<std::string> ReadNameField(EditorState& s);

// Up to 3 digits, opening with `current` and echoed in colour 10 at (x, 130), clearing `inner`
// on Backspace. Returns only a value from 1 to 240: Enter on anything else is ignored, and there
// is no way to cancel.
std::uint8_t ReadSizeField(EditorState& s, int x, const pc::PixelRect& inner,
                           std::uint8_t current);

}  // namespace zed::editor
