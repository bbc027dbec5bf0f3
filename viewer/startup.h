#pragma once
// The one pass of the viewer: start-up, reading, drawing, the panel, one key, the end.
#include <cstdint>
#include <span>
#include <string_view>

#include "viewer/viewer_state.h"

namespace zed::viewer {

// The font and driver images the start-up registers; the linked ones in the program.
struct StartupImages {
  std::span<const std::uint8_t> gothic, driver;
};
StartupImages LinkedStartupImages();

// `label`, ": " and the graphics library's text for the pending error on one line of the text
// screen; the program ends with exit code 1.
[[noreturn]] void StartupFail(std::string_view label);

// Runs the viewer on `s` with the command line of the machine it is bound to. Ends the program
// (exit code 0, or 1 when graphics cannot be started).
[[noreturn]] void RunViewer(ViewerState& s, const StartupImages& images);

// The program: RunViewer on a state of its own with the linked images.
void ZEDshowMain();

}  // namespace zed::viewer
