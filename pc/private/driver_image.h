#pragma once
// The SVGA256 display driver image and its check at registration.
#include <cstdint>
#include <span>

namespace pc {

// grOk for a sound driver image, grInvalidDriver (-4) for a damaged one.
int CheckDriverImage(std::span<const std::uint8_t> image);

}  // namespace pc
