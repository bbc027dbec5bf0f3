/*
 * Hands a PNG reader's header and rows on in the image readers' types, and sends a false from that
 * reader through one function that sorts its errors.
 */
#include "zedconv/png_image_reader.h"

namespace zed::conv {

// With None it returns false but records no failure, so a false from NextRow alone does not prove
// an error.
bool PngImageReader::Failed() {
  const pc::PngImage& image = reader_.image();
  switch (reader_.error()) {
    case pc::PngError::None: return false;
    // ReadHeader returns before copying the sides, so the refused size is stored here.
    case pc::PngError::TooLarge:
      header_.width = image.width;
      header_.height = image.height;
      return Fail(ImageError::TooLarge);
    case pc::PngError::NotPng: return Damaged("no PNG signature");
    case pc::PngError::Damaged: return Damaged(reader_.detail());
    case pc::PngError::OutOfMemory: return Fail(ImageError::OutOfMemory);
  }
  return Damaged(reader_.detail());
}

bool PngImageReader::ReadHeader(int maxWidth, int maxHeight) {
  if (!reader_.ReadHeader(maxWidth, maxHeight)) return Failed();
  const pc::PngImage& image = reader_.image();
  header_.width = image.width;
  header_.height = image.height;
  header_.indexed = image.indexed;
  header_.palette = image.palette;
  header_.paletteAlpha = image.paletteAlpha;
  return true;
}

bool PngImageReader::NextRow(ImageRow& row) {
  pc::PngRow png;
  if (!reader_.NextRow(png)) return Failed();
  row = {png.y, png.firstX, png.step, png.count, png.pixels};
  return true;
}

}  // namespace zed::conv
