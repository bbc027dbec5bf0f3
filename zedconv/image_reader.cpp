/*
 * Creates the reader that fits an image format and holds the size check the readers inherit, which
 * records the error and returns false when it refuses the sides.
 */
#include "zedconv/image_reader.h"

#include "zedconv/bmp_reader.h"
#include "zedconv/gif_reader.h"
#include "zedconv/pcx_reader.h"
#include "zedconv/png_image_reader.h"

namespace zed::conv {

bool ImageReader::CheckSides(int maxWidth, int maxHeight) {
  // Sides below 1 count as damage whatever the limits; a side equal to its limit passes.
  if (header_.width < 1 || header_.height < 1) return Damaged("it has no pixels");
  if (header_.width > maxWidth || header_.height > maxHeight) return Fail(ImageError::TooLarge);
  return true;
}

std::unique_ptr<ImageReader> ReaderFor(FileFormat format, ImageSource& source) {
  switch (format) {
    case FileFormat::Png: return std::make_unique<PngImageReader>(source);
    case FileFormat::Gif: return std::make_unique<GifReader>(source);
    case FileFormat::Bmp: return std::make_unique<BmpReader>(source);
    case FileFormat::Pcx: return std::make_unique<PcxReader>(source);
    case FileFormat::Picture:
    case FileFormat::Clipboard: break;
  }
  return nullptr;
}

}  // namespace zed::conv
