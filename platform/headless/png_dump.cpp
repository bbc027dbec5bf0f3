/*
 * Saves a screen as a PNG with 8-bit palette indices, so pixel rows go out unconverted and the
 * colours come from DefaultPalette.
 */
#include "png_dump.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "palette.h"

namespace pc {

bool WriteScreenPng(const Screen& screen, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports later errors by jumping back to this setjmp, which then returns nonzero, so the
  // cleanup here serves them too.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colors(256);
  const auto& pal = DefaultPalette();
  for (int i = 0; i < 256; ++i) colors[i] = {pal[i].r, pal[i].g, pal[i].b};
  png_set_PLTE(png, info, colors.data(), 256);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y)
    png_write_row(png, const_cast<png_bytep>(screen.Row(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

}  // namespace pc
