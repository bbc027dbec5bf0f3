#pragma once
// Bitmaps, PCX and GIF files put together part by part as their published layouts describe
// them, so that the readers meet what other programs write and what no program should.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette.h"

namespace testing_support {

using Bytes = std::vector<std::uint8_t>;

// The programs' palette, or its first `count` entries.
std::vector<pc::Rgb> ProgramPalette(std::size_t count = 256);

struct BmpLayout {
  std::uint32_t infoSize = 40;  // 12 (OS/2), 40, 52, 56, 108 or 124
  std::int32_t width = 1;
  std::int32_t height = 1;  // below 0: the rows from the top
  int planes = 1;
  int bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<pc::Rgb> palette;
  // R, G, B, A: in the header from 52 bytes on, after a 40-byte header with compression 3 or 6.
  std::array<std::uint32_t, 4> masks{};
  Bytes pixels;  // exactly what follows the palette
  // Where the pixels start; 0: right after the palette.
  std::uint32_t pixelsAt = 0;
};
Bytes MakeBmp(const BmpLayout& b);
// Rows of `rowBytes` bytes each, padded to whole 32-bit words as a bitmap stores them.
Bytes PaddedRows(const Bytes& rows, std::size_t rowBytes);

struct PcxLayout {
  int width = 1;
  int height = 1;
  int planes = 1;
  int bits = 8;
  int bytesPerLine = 0;  // of each plane; 0: the width, made even
  bool coded = true;
  // Every scan line's bytes, all planes, bytesPerLine each, in order.
  Bytes lines;
  // Run-length coding that lets a run go on from one line into the next.
  bool runsAcrossLines = false;
  // The 256-colour palette after the pixels (8-bit images); empty: none.
  std::vector<pc::Rgb> palette;
};
Bytes MakePcx(const PcxLayout& p);

struct GifFrame {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  std::vector<pc::Rgb> colours;  // a table of its own; empty: the file's
  int transparent = -1;
  Bytes pixels;  // rows from the top
};
// Made with giflib. A table's size is made a power of two.
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<pc::Rgb>& colours,
              int background, const std::vector<GifFrame>& frames);

}  // namespace testing_support
