#pragma once
// The driver and font images linked into the programs; nothing is read from disk at run time.
#include <cstdint>
#include <span>

namespace pc {

std::span<const std::uint8_t> GothicFontImage();
std::span<const std::uint8_t> SmallFontImage();
std::span<const std::uint8_t> ScriptFontImage();
std::span<const std::uint8_t> Svga256DriverImage();

}  // namespace pc
