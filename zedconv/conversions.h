#pragma once
// The conversions: an input's bytes to the cells of a picture, and a picture's cells to an
// output's bytes. Every input passes through the cells (a picture of at most 240 x 240), so any
// format converts to any other; nothing here opens a file. No reading holds more than the
// picture and the row it reads, whatever the input claims, and no writing more than a row.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/picture_model.h"
#include "zedconv/file_format.h"
#include "zedconv/image_reader.h"

namespace zed::conv {

// What a conversion says when the system has no memory left for it.
inline constexpr const char* kOutOfMemoryText = "not enough memory to convert it";

// Without --scale, an image of up to 3840 x 3840 pixels is looked at for its scale.
inline constexpr int kLargestGuessedScale = 16;

struct Cells {
  std::unique_ptr<picture::CellGrid> grid;
  int width = 0;
  int height = 0;
};

// What an input gave.
struct Taken {
  std::string error;    // empty when the input gave a picture
  std::string warning;  // something the user should know about it
  std::string note;     // how the input was taken, where zedconv chose
  Cells cells;
  int scale = 1;        // the pixels a cell's side was taken from (1 for a picture file)
  int mappedColours = 0;  // the image's colours that are none of the palette's
};

// An image to cells: each `scale` x `scale` block of pixels one cell, every block one colour.
// Without a scale (0) an image of at most 240 x 240 pixels is taken a pixel a cell, and a larger
// one (up to 3840 x 3840) at the largest scale that divides both its sides, gives at most
// 240 x 240 cells and finds every block one colour, with a note. An indexed image in the
// programs' palette keeps its indices; any other takes the nearest palette colour of each
// pixel, with a note of how many colours that took; fully transparent pixels become colour 0.
// Sides the scale cannot take are refused from the header.
Taken TakeImage(ImageReader& reader, FileFormat format, int scale);

// A picture file as the editor loads it: refused when the editor would refuse it (a side below
// 1 or above 32767, one of the first three lines running past 64 KiB), a side of 241 to 32767
// read as 240 with a warning, and a file that ends early giving cells of colour 26 as in the
// programs, with a warning. A clipboard file (`block`) as a paste reads it: each side the low
// 8 bits of its number (an empty block refused), cells beyond 240 dropped with a warning. No
// more of the file is read than the programs read.
Taken TakePicture(picture::ByteSource& source, bool block);

// The cells as a file of `format`, each cell `scale` x `scale` pixels in an image: an indexed
// image in the programs' palette (PNG, GIF, BMP, PCX), a picture file as the editor writes it,
// a clipboard file as a cut writes it. Written as it is made; throws std::bad_alloc when memory
// runs out, std::runtime_error when a library refuses.
void WriteCells(FileFormat format, picture::ByteSink& sink, const Cells& cells, int scale);

// The scale an output is written at: the one given, else the one an image was taken at (so an
// image converted to another format keeps its size), else 1.
int OutputScale(int given, const Taken& input, FileFormat from);

// Bytes in memory, for tools and tests.
struct Converted {
  std::string error;
  std::string warning;
  std::string note;
  std::vector<std::uint8_t> bytes;
};
Converted ConvertBytes(std::span<const std::uint8_t> input, FileFormat from, FileFormat to,
                       int scale);
inline Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale) {
  return ConvertBytes(picture, FileFormat::Picture, FileFormat::Png, scale);
}
inline Converted PngToPictureFile(std::span<const std::uint8_t> png, int scale = 0) {
  return ConvertBytes(png, FileFormat::Png, FileFormat::Picture, scale);
}

}  // namespace zed::conv
