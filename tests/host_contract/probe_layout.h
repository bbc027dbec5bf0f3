#pragma once
// Where the input probe draws its colour blocks (screen pixels, corners included).
#include <array>
#include <cstdint>

#include "pc/pixel_rect.h"

namespace probe {

struct Block : pc::PixelRect {
  std::uint8_t color;
};

inline constexpr std::array<Block, 5> kBlocks{{
    {100, 100, 299, 249, 1},    // blue
    {300, 100, 499, 249, 4},    // red
    {500, 100, 699, 249, 14},   // yellow
    {700, 100, 899, 249, 40},   // bright red of the hue blocks
    {1000, 740, 1023, 767, 31}, // white, in the far corner
}};

// Drawn on request, to see a change reach the window.
inline constexpr Block kLateBlock{100, 400, 399, 599, 2};

}  // namespace probe
