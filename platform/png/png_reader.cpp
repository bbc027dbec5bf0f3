/*
 * Checks the signature, then lets libpng pull the file from memory and decode it into buffers the
 * caller owns. ReadState is both the read source and the place for the error text, so the
 * callbacks reach it through libpng's two user pointers. The header comes first and settles the
 * size check and the output form; the transformations follow, then the buffers, then the pixels. A
 * libpng error during any of this lands in one cleanup branch in DecodeInto.
 */
#include "platform/png/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pc {
namespace {

constexpr std::size_t kSignatureSize = 8;

struct ReadState {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  char message[200] = {};
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
  // pos never exceeds the size, so this subtraction cannot wrap, whereas pos + length could.
  if (length > s->bytes.size() - s->pos) png_error(png, "the file ends early");
  std::memcpy(out, s->bytes.data() + s->pos, length);
  s->pos += length;
}

[[noreturn]] void KeepErrorAndJump(png_structp png, png_const_charp message) {
  auto* s = static_cast<ReadState*>(png_get_error_ptr(png));
  // Copied, cut to 199 characters if longer, because the jump abandons the frames the text may
  // live in.
  std::snprintf(s->message, sizeof s->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit RGBA from any colour type other than palette.
void RequestRgba(png_structp png, png_infop info, int colorType, int bitDepth) {
  // Stretches grey to the full range, so a 1-bit sample of 1 becomes 255.
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
}

void KeepPalette(png_structp png, png_infop info, DecodedPng& image) {
  png_colorp colors = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colors, &count);
  image.palette.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) image.palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
  image.paletteAlpha.assign(static_cast<std::size_t>(count), 255);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) && alpha) {
    // tRNS may list fewer entries than the palette: with 16 colours and 3 alphas, entries 3 to 15
    // keep 255.
    for (int i = 0; i < std::min(alphaCount, count); ++i) image.paletteAlpha[i] = alpha[i];
  }
}

// libpng reports errors by longjmp back into this frame: it holds only plain locals, and
// everything that owns memory belongs to the caller, so the jump skips no destructor.
void DecodeInto(ReadState& state, int maxWidth, int maxHeight, PngReadResult& result,
                std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, KeepErrorAndJump,
                                           IgnoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.error = PngError::Damaged;
    result.detail = "out of memory";
    return;
  }
  // Returns 0 at first and nonzero when KeepErrorAndJump comes back here. png and info are set
  // before it and not changed while a jump can still happen, so they keep their values across it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.error = PngError::Damaged;
    result.detail = state.message;
    return;
  }
  png_set_read_fn(png, &state, ReadFromMemory);
  png_read_info(png, info);
  DecodedPng& image = result.image;
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  if (image.width > maxWidth || image.height > maxHeight) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.error = PngError::TooLarge;
    return;
  }
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  image.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
  if (image.indexed) {
    KeepPalette(png, info, image);
    // Unpacks 1, 2 and 4-bit indices to one byte each, which rowBytes below counts on.
    if (bitDepth < 8) png_set_packing(png);
  } else {
    RequestRgba(png, info, colorType, bitDepth);
  }
  png_set_interlace_handling(png);
  // Puts the requested transformations into effect, so it has to follow them all and precede the
  // reading of rows.
  png_read_update_info(png, info);

  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (image.indexed ? 1 : 4);
  std::vector<std::uint8_t>& pixels = image.indexed ? image.indices : image.rgba;
  pixels.resize(rowBytes * static_cast<std::size_t>(image.height));
  rows.resize(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[y] = pixels.data() + rowBytes * y;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

}  // namespace

PngReadResult DecodePng(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight) {
  PngReadResult result;
  if (bytes.size() < kSignatureSize || png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0) {
    result.error = PngError::NotPng;
    return result;
  }
  ReadState state;
  state.bytes = bytes;
  std::vector<png_bytep> rows;
  DecodeInto(state, maxWidth, maxHeight, result, rows);
  if (result.error == PngError::Damaged) {
    // A failure midway can leave partly filled rows; width, height and palette stay as read.
    result.image.indices.clear();
    result.image.rgba.clear();
  }
  return result;
}

}  // namespace pc
