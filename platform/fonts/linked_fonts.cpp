// PLACEHOLDER until the font images are generated at build time.
#include "linked_images.h"

namespace pc {

std::span<const std::uint8_t> GothicFontImage() { return {}; }
std::span<const std::uint8_t> SmallFontImage() { return {}; }
std::span<const std::uint8_t> ScriptFontImage() { return {}; }

}  // namespace pc
