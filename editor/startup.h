#pragma once
// The entry and the exit of the editor.
#include <cstdint>
#include <span>

#include "editor/editor_state.h"

namespace zed::editor {

// The font and driver images the start-up registers; the linked ones in the program.
struct StartupImages {
  std::span<const std::uint8_t> gothic, small, script, driver;
};
StartupImages LinkedStartupImages();

// Banner, registration, graphics, mouse reset, the fixed screen and the first status, then one
// picture cycle after another. Ends only through the exit sequence or a failed registration.
[[noreturn]] void RunEditor(EditorState& s, const StartupImages& images);

// The program: RunEditor on a state of its own with the linked images.
void ZEDcellsMain();

// Leaves graphics, prints the banner again and ends with exit code 0. Nothing is asked; a
// picture with unsaved changes is kept in a recovery file, named on standard error.
[[noreturn]] void ExitSequence(const EditorState& s);

}  // namespace zed::editor
