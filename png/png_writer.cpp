#include "png/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace pc {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

constexpr std::size_t kLargestReserve = std::size_t{1} << 20;

// A refused file is reported by the result alone, never on the program's standard error.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// How one file is laid out and compressed.
struct Encoding {
  int bitDepth = 8;
  int colors = 256;
  int filters = PNG_FILTER_NONE | PNG_FILTER_UP;
  int strategy = Z_RLE;
  int level = Z_DEFAULT_COMPRESSION;
  // Bytes of compressed data per IDAT chunk (libpng's default is 8 KiB, 12 bytes of framing each).
  std::size_t chunkBytes = 8192;
  // Deflate's memory for pending symbols (8 is zlib's default; 9 ends a block half as often).
  int memoryLevel = 8;
};

// libpng reports its errors by longjmp; only plain locals live in this frame, and everything
// that owns memory was made by the caller, so the jump skips no destructor.
bool EncodeInto(std::vector<std::uint8_t>& out, int width, int height,
                const std::array<png_color, 256>& colors, const IndexRowSource& row,
                const Encoding& e) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), e.bitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors.data(), e.colors);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, e.filters);
  png_set_compression_strategy(png, e.strategy);
  png_set_compression_level(png, e.level);
  png_set_compression_buffer_size(png, e.chunkBytes);
  png_set_compression_mem_level(png, e.memoryLevel);
  png_write_info(png, info);
  if (e.bitDepth < 8) png_set_packing(png);  // rows stay one byte a pixel
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Run-length matching with the "up" filter on offer: a fraction of the time deflate's default
// search takes on a noisy picture, and about as small for screens, whose repeats are runs of one
// colour.
bool EncodeFast(std::vector<std::uint8_t>& out, int width, int height,
                const std::array<png_color, 256>& colors, const IndexRowSource& row) {
  return EncodeInto(out, width, height, colors, row, Encoding{});
}

int HighestIndex(int width, int height, const IndexRowSource& row) {
  std::uint8_t highest = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* r = row(y);
    for (int x = 0; x < width; ++x) highest = std::max(highest, r[x]);
  }
  return highest;
}

// Run-length matching first, as for the fast files (so a file is never larger than that): fast on anything, and as good as it gets where cells are scattered
// (noise, or a few colours at random, where deflate's full search takes ten times as long for a
// larger file). Where runs compress well the picture has repeats at a distance (shapes, rows
// repeated by scaling) and deflate's fullest search (level 9: on such pictures the lighter ones
// left a sprite an eighth larger than other encoders make it) finds those in little time, once
// on the plain rows and once with libpng choosing a filter per row (cells of one colour compress best unfiltered,
// gradients filtered); the smallest file is kept. Small pictures cost nothing either way.
bool EncodeSmallest(std::vector<std::uint8_t>& out, int width, int height,
                    const std::array<png_color, 256>& colors, const IndexRowSource& row) {
  const int highest = HighestIndex(width, height, row);
  Encoding e;
  e.colors = highest + 1;
  e.bitDepth = highest < 2 ? 1 : highest < 4 ? 2 : highest < 16 ? 4 : 8;
  const std::size_t raw = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // One chunk for all but the largest images: deflate adds at most a few bytes in a thousand.
  e.chunkBytes = std::min<std::size_t>(raw + raw / 64 + 4096, std::size_t{1} << 20);
  e.memoryLevel = 9;
  if (!EncodeInto(out, width, height, colors, row, e)) return false;
  if (raw > 16384 && out.size() * 8 >= raw) return true;
  e.strategy = Z_DEFAULT_STRATEGY;
  e.level = Z_BEST_COMPRESSION;
  for (const int filters : {PNG_FILTER_NONE, PNG_ALL_FILTERS}) {
    e.filters = filters;
    std::vector<std::uint8_t> searched;
    searched.reserve(out.size());
    if (EncodeInto(searched, width, height, colors, row, e) && searched.size() < out.size())
      out.swap(searched);
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::array<Rgb, 256>& palette,
                                           const IndexRowSource& row, PngEffort effort) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  std::array<png_color, 256> colors;
  for (int i = 0; i < 256; ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  // A guess at the file's size, never more than a small part of the program's memory: a large
  // image of few colours compresses to a fraction of this.
  out.reserve(std::min(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 4 + 1024,
                       kLargestReserve));
  const bool made = effort == PngEffort::Smallest ? EncodeSmallest(out, width, height, colors, row)
                                                  : EncodeFast(out, width, height, colors, row);
  if (!made) out.clear();
  return out;
}

bool WriteIndexedPng(const std::string& path, int width, int height,
                     const std::array<Rgb, 256>& palette, const IndexRowSource& row) {
  const std::vector<std::uint8_t> bytes = EncodeIndexedPng(width, height, palette, row);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (std::fclose(f) == 0) && written;
}

}  // namespace pc
