#pragma once
// The image formats' readers, one interface: the header first, then rows of pixels as the file
// holds them, never the whole image. What a file can make a reader hold is bounded by its own
// bytes and the sides its caller accepts, which are checked before any pixel is decoded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "zedconv/file_format.h"
#include "zedconv/image_source.h"

namespace zed::conv {

struct ImageHeader {
  int width = 0;
  int height = 0;
  // An indexed image: the palette as stored (1..256 entries) and the alpha of each entry (255
  // where the file gives no transparency); each pixel is one index. A PCX file keeps its
  // palette after the pixels: it is complete once the last row has been read.
  bool indexed = false;
  std::vector<pc::Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;
  // Any other image's pixels are four bytes, R, G, B and A (255 where the file has no alpha).
  int PixelBytes() const { return indexed ? 1 : 4; }
};

// `count` pixels of image row `y`, at the columns firstX, firstX + step, ...; each
// ImageHeader::PixelBytes() bytes, valid until the next row is read. Rows come in the file's
// order (a bitmap's from the bottom, an interlaced image's pass by pass); every pixel comes
// exactly once.
struct ImageRow {
  int y = 0;
  int firstX = 0;
  int step = 1;
  int count = 0;
  const std::uint8_t* pixels = nullptr;
};

enum class ImageError {
  None,
  TooLarge,     // wider or higher than the caller's limits (the sides are then in the header)
  Damaged,      // the file does not hold what it says; detail() tells what
  Unsupported,  // a kind of the format zedconv does not read; detail() tells which
  OutOfMemory,  // the system refused memory the reading needed
};

class ImageReader {
 public:
  virtual ~ImageReader() = default;

  // Reads up to the first pixel. An image wider than maxWidth or higher than maxHeight is
  // refused (TooLarge) from its header, with its sides in header().
  virtual bool ReadHeader(int maxWidth, int maxHeight) = 0;
  // The next row. False after the last one (error() None) and on any failure.
  virtual bool NextRow(ImageRow& row) = 0;

  const ImageHeader& header() const { return header_; }
  ImageError error() const { return error_; }
  const std::string& detail() const { return detail_; }
  // What the user should know of an image that was read (a GIF's frames beyond the first);
  // empty for most.
  const std::string& note() const { return note_; }

 protected:
  bool Fail(ImageError why, std::string detail = {}) {
    error_ = why;
    detail_ = std::move(detail);
    return false;
  }
  bool Damaged(std::string detail) { return Fail(ImageError::Damaged, std::move(detail)); }
  // Sides beyond the caller's limits, or none at all.
  bool CheckSides(int maxWidth, int maxHeight);

  ImageHeader header_;
  std::string note_;

 private:
  ImageError error_ = ImageError::None;
  std::string detail_;
};

// The reader of an image format (PNG, GIF, BMP or PCX) over `source`, which must outlive it.
std::unique_ptr<ImageReader> ReaderFor(FileFormat format, ImageSource& source);

}  // namespace zed::conv
