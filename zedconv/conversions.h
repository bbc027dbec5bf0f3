#pragma once
// The two conversions, a stream of file bytes in and file bytes out: nothing here opens a file.
// Neither holds more than a picture and the rows it reads, whatever the input claims.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/byte_stream.h"
#include "png/png_reader.h"

namespace zed::conv {

struct Converted {
  std::string error;    // empty when the conversion succeeded
  std::string warning;  // something the user should know about a conversion that succeeded
  std::string note;     // how the input was taken, when zedconv chose it
  std::vector<std::uint8_t> bytes;
};

// What a conversion says when the system has no memory left for it.
inline constexpr const char* kOutOfMemoryText = "not enough memory to convert it";

// A picture file to an indexed PNG, each cell `scale` x `scale` pixels, read as the editor reads
// it: refused when the editor would refuse it (a side below 1 or above 32767, one of the first
// three lines running past 64 KiB), a side of 241 to 32767 read as 240 with a warning, and a
// file that ends early giving cells of colour 26 as in the programs, with a warning. No more of
// the file is read than the editor reads.
Converted PictureFileToPng(picture::ByteSource& picture, int scale);
Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale);

// A PNG to a picture file, written as the editor writes it: each `scale` x `scale` block of
// pixels one cell, every block one colour. Without a scale (0) an image of at most 240 x 240
// pixels is taken a pixel a cell, and a larger one (up to 3840 x 3840) at the largest scale that
// divides both its sides, gives at most 240 x 240 cells and finds every block one colour, with
// a note. Sides the scale cannot take are refused from the PNG's header.
Converted PngToPictureFile(pc::PngSource& png, int scale = 0);
Converted PngToPictureFile(std::span<const std::uint8_t> png, int scale = 0);

}  // namespace zed::conv
