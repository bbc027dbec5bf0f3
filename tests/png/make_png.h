#pragma once
// PNG files of any colour type, bit depth and interlacing, written with libpng's own encoder,
// so readers can be tried on what other programs write.
#include <cstdint>
#include <vector>

#include "palette/palette.h"

namespace testing_support {

struct PngLayout {
  int width = 1;
  int height = 1;
  int colorType = 0;  // a PNG_COLOR_TYPE_ value
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<pc::Rgb> palette;        // for colour type palette
  std::vector<std::uint8_t> trns;      // palette alphas, or a grey / RGB key as 16-bit words
  // Samples row by row, packed as the bit depth demands (16-bit samples big-endian).
  std::vector<std::uint8_t> samples;
};

std::vector<std::uint8_t> MakePng(const PngLayout& layout);

}  // namespace testing_support
