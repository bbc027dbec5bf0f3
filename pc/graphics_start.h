#pragma once
// Starting the graphics mode the way both programs do: the SVGA256 driver made known to
// autodetection, its linked image registered, and InitGraph left to detect the mode. Tools,
// tests and benchmarks that need the mode start it the same way.
#include <cstdint>
#include <span>

#include "pc/linked_images.h"

namespace pc {

// The SVGA256 driver's detection, handed to InstallUserDriver: always its 1024 x 768 x 256 mode.
std::int16_t DetectSvgaMode();

// InstallUserDriver("SVGA256", DetectSvgaMode), RegisterBGIdriver(driverImage) and, when the
// image was accepted, InitGraph with driver 0 (autodetect) and an empty path, leaving in `driver`
// and `mode` what InitGraph leaves. False, without calling InitGraph, when the image was refused:
// GraphResult then tells why. InitGraph's own result is not examined: a mode that cannot be
// entered ends the program at its first drawing call.
bool StartSvgaGraphics(std::int16_t& driver, std::int16_t& mode,
                       std::span<const std::uint8_t> driverImage = Svga256DriverImage());
bool StartSvgaGraphics(std::span<const std::uint8_t> driverImage = Svga256DriverImage());

// Registers the three stroked fonts linked in (Gothic, Small, Script), for tools and tests that
// draw with all of them; the programs register theirs one by one, each with its own error line.
// False when one was refused.
bool RegisterLinkedFonts();

}  // namespace pc
