/*
 * Makes the driver and its image known before InitGraph runs, so that autodetection has something
 * to find.
 */
#include "pc/graphics_start.h"

#include "pc/graph.h"

namespace pc {

std::int16_t DetectSvgaMode() { return kSvga256Mode1024; }

bool StartSvgaGraphics(std::int16_t& driver, std::int16_t& mode,
                       std::span<const std::uint8_t> driverImage) {
  driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", DetectSvgaMode));
  if (RegisterBGIdriver(driverImage) < 0) return false;
  // Replaces the number InstallUserDriver returned, since 0 is what asks InitGraph to autodetect.
  driver = 0;
  InitGraph(driver, mode, "");
  return true;
}

bool StartSvgaGraphics(std::span<const std::uint8_t> driverImage) {
  std::int16_t driver = 0, mode = 0;
  return StartSvgaGraphics(driver, mode, driverImage);
}

bool RegisterLinkedFonts() {
  bool all = true;
  // Registration stands left of &&, so a refused font does not keep the later ones from being
  // registered.
  for (const auto image : {GothicFontImage(), SmallFontImage(), ScriptFontImage()})
    all = RegisterBGIfont(image) >= 0 && all;
  return all;
}

}  // namespace pc
