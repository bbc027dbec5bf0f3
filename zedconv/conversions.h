#pragma once
// The two conversions, file bytes in and file bytes out: nothing here touches the disk.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zed {

struct Converted {
  std::string error;    // empty when the conversion succeeded
  std::string warning;  // something the user should know about a conversion that succeeded
  std::vector<std::uint8_t> bytes;
};

// A picture file to an indexed PNG, each cell `scale` x `scale` pixels, with the sizes the editor
// settles: refused when the editor would refuse it (a side below 1 or above 32767), a side of
// 241 to 32767 read as 240 with a warning, and a file that ends early giving cells of colour 26
// as in the programs, with a warning.
Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale);

// A PNG of at most 240 x 240 pixels to a picture file, written as the editor writes it.
Converted PngToPictureFile(std::span<const std::uint8_t> png);

bool LooksLikePng(std::span<const std::uint8_t> bytes);

}  // namespace zed
