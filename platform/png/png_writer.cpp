#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>

namespace pc {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng reports its errors by longjmp; only plain locals live in this frame, and everything
// that owns memory was made by the caller, so the jump skips no destructor.
bool EncodeInto(std::vector<std::uint8_t>& out, int width, int height,
                const std::array<png_color, 256>& colors, const IndexRowSource& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colors.data(), 256);
  // Run-length matching with the "up" filter on offer: a fraction of the time deflate's default
  // search takes on a noisy picture (milliseconds instead of tens), and about as small for
  // pictures and screens, whose repeats are runs of one colour and rows repeated by scaling.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::array<Rgb, 256>& palette,
                                           const IndexRowSource& row) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  std::array<png_color, 256> colors;
  for (int i = 0; i < 256; ++i) colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  out.reserve(static_cast<std::size_t>(width) * height / 4 + 1024);
  if (!EncodeInto(out, width, height, colors, row)) out.clear();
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
