#pragma once
// 8-bit indexed PNG files of any size: one byte per pixel, the byte is the palette index.
// Plain libpng, no machine and no host, so the screen dumps and zedconv share it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "palette.h"

namespace pc {

// Hands out row y (0-based, top first): `width` indices that stay valid until the next call.
using IndexRowSource = std::function<const std::uint8_t*(int y)>;

// The whole PNG file as bytes; empty when libpng refuses (a side of 0, for instance).
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::array<Rgb, 256>& palette,
                                           const IndexRowSource& row);

// Encodes and writes `path` directly; false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::array<Rgb, 256>& palette, const IndexRowSource& row);

}  // namespace pc
