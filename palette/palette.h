#pragma once
// The standard VGA default 256-colour palette; neither program changes it.
#include <array>
#include <cstdint>

namespace pc {

struct Rgb {
  std::uint8_t r, g, b;
};

// The DAC table of the 256-colour mode, widened from 6 to 8 bits per channel.
const std::array<Rgb, 256>& DefaultPalette();

// The same table as 0xAARRGGBB words (alpha 255), the host's usual pixel format.
const std::array<std::uint32_t, 256>& DefaultPaletteArgb();

}  // namespace pc
