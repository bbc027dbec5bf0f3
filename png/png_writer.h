#pragma once
// Indexed PNG files of any size, made from one byte per pixel, the byte being the palette index.
// Plain libpng, no machine and no host, so the screen dumps and zedconv share it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "palette/palette.h"

namespace pc {

// Hands out row y (0-based, top first): `width` indices that stay valid until the next call.
using IndexRowSource = std::function<const std::uint8_t*(int y)>;

// Fast: 8 bits a pixel, all 256 colours, run-length matching (screen dumps, many a second).
// Smallest: for files people keep and share. The palette ends at the highest index used and the
// pixels take as few bits as that allows, so every index stays the colour it was; of a few ways
// to filter and compress, the smallest file is kept.
enum class PngEffort { Fast, Smallest };

// The whole PNG file as bytes; empty when libpng refuses (a side of 0, for instance).
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::array<Rgb, 256>& palette,
                                           const IndexRowSource& row,
                                           PngEffort effort = PngEffort::Fast);

// Encodes and writes `path` directly; false when the file cannot be written.
bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::array<Rgb, 256>& palette, const IndexRowSource& row);

}  // namespace pc
