/*
 * Encodes a PngLayout into the bytes of a PNG file held in memory. MakePng pads the samples,
 * points a row at each line and lets Encode drive libpng, which delivers its output through
 * Append. An empty result means that libpng reported an error.
 */
#include "tests/png/make_png.h"

#include <png.h>

namespace testing_support {
namespace {

// The io pointer is the output vector that Encode registered with png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
void NoFlush(png_structp) {}

// Rounds a row up to whole bytes: 3 pixels of 4 bits are 12 bits, so 2 bytes.
std::size_t RowBytes(const PngLayout& s) {
  int channels = 1;
  if (s.colorType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (s.colorType == PNG_COLOR_TYPE_RGBA) channels = 4;
  if (s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  return (static_cast<std::size_t>(s.width) * channels * s.bitDepth + 7) / 8;
}

// The caller owns the vectors, because a libpng error jumps out without running destructors.
void Encode(const PngLayout& s, std::vector<std::uint8_t>& out, std::vector<png_bytep>& rows,
            std::vector<png_color>& colors, png_color_16& key) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng errors land here, and clearing the output discards a partial file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return;
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) {
    for (const pc::Rgb& c : s.palette) colors.push_back({c.r, c.g, c.b});
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  if (!s.trns.empty()) {
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    } else {
      // Joins two bytes, high one first: {0, 9} gives 9.
      auto word = [&](std::size_t i) {
        return static_cast<png_uint_16>((s.trns[2 * i] << 8) | s.trns[2 * i + 1]);
      };
      if (s.colorType == PNG_COLOR_TYPE_GRAY) {
        key.gray = word(0);
      } else {
        key.red = word(0);
        key.green = word(1);
        key.blue = word(2);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

std::vector<std::uint8_t> MakePng(const PngLayout& layout) {
  std::vector<std::uint8_t> samples = layout.samples;
  // Missing samples become zero. This must precede taking row pointers, since resizing can move
  // the buffer.
  samples.resize(RowBytes(layout) * layout.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < layout.height; ++y) rows.push_back(samples.data() + RowBytes(layout) * y);
  std::vector<std::uint8_t> out;
  std::vector<png_color> colors;
  png_color_16 key{};
  Encode(layout, out, rows, colors, key);
  return out;
}

}  // namespace testing_support
