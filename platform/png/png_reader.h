#pragma once
// Reads any PNG (every colour type and bit depth) into one of two forms: the palette indices of
// an indexed image with its palette, or 8-bit RGBA for everything else. Plain libpng, no machine
// and no host.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace pc {

struct DecodedPng {
  int width = 0;
  int height = 0;
  // An indexed image: the palette as stored (1..256 entries), the alpha of each entry (255 for
  // entries the file gives no transparency), and one index per pixel, row by row.
  bool indexed = false;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;
  std::vector<std::uint8_t> indices;
  // Any other image: four bytes per pixel (R, G, B, A), row by row; grey becomes R = G = B,
  // 16-bit channels are scaled to 8 bits, an image without alpha gets 255.
  std::vector<std::uint8_t> rgba;
};

enum class PngError {
  None,
  NotPng,    // the bytes do not start with the PNG signature
  TooLarge,  // width or height beyond the limits given (width and height are then set)
  Damaged,   // libpng could not decode it; `detail` says why
};

struct PngReadResult {
  PngError error = PngError::None;
  std::string detail;
  DecodedPng image;
};

// Decodes a whole PNG file held in memory. Images wider than maxWidth or higher than maxHeight
// are refused from their header, before any pixel is decoded.
PngReadResult DecodePng(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight);

}  // namespace pc
