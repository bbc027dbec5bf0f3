/*
 * Decodes a PCX image row by row from a source that is read forwards. ReadHeader must succeed
 * first: it checks the layout and sizes the buffers. NextRow then unpacks one scan line at a time
 * into line_ and rearranges it in pixels_. An indexed image's palette lies behind the pixels, so
 * it is filled in only by the call that finds no more rows.
 */
#include "zedconv/pcx_reader.h"

#include <algorithm>

namespace zed::conv {
namespace {

constexpr std::size_t kHeaderSize = 128;
// The 256-colour palette: a marker byte and 256 entries of red, green and blue.
constexpr std::uint8_t kPaletteMarker = 0x0C;
constexpr std::uint64_t kPaletteBytes = 1 + 256 * 3;

// Low byte first: 0x40 0x01 is 320.
int Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

bool PcxReader::ReadHeader(int maxWidth, int maxHeight) {
  std::uint8_t h[kHeaderSize];
  if (!source_.Read(h)) return Damaged("the file ends early");
  if (h[0] != 0x0A) return Damaged("no PCX signature");
  if (h[2] > 1) return Fail(ImageError::Unsupported, "coding " + std::to_string(h[2]));
  coded_ = h[2] == 1;
  const int bits = h[3];
  planes_ = h[65];
  if (bits != 8 || (planes_ != 1 && planes_ != 3)) {
    return Fail(ImageError::Unsupported, std::to_string(planes_) +
                                             (planes_ == 1 ? " plane" : " planes") + " of " +
                                             std::to_string(bits) +
                                             " bits; zedconv reads 8-bit images with their "
                                             "palette and 24-bit ones");
  }
  // The window's corners are inclusive: 0 to 319 is 320 pixels wide, and equal corners make one
  // pixel.
  const int xMin = Le16(h + 4), yMin = Le16(h + 6), xMax = Le16(h + 8), yMax = Le16(h + 10);
  if (xMax < xMin || yMax < yMin) return Damaged("its window ends before it starts");
  header_.width = xMax - xMin + 1;
  header_.height = yMax - yMin + 1;
  if (!CheckSides(maxWidth, maxHeight)) return false;
  bytesPerLine_ = static_cast<std::size_t>(Le16(h + 66));
  // Rows may be longer than the width, as padding, but a shorter one would make NextRow read
  // outside its plane.
  if (bytesPerLine_ < static_cast<std::size_t>(header_.width))
    return Damaged("its rows are shorter than its width");
  header_.indexed = planes_ == 1;
  // Nothing less than the palette can follow the pixels of an 8-bit image.
  if (header_.indexed && source_.Left() < kPaletteBytes) return Damaged("no 256-colour palette");
  line_.resize(bytesPerLine_ * static_cast<std::size_t>(planes_));
  pixels_.resize(static_cast<std::size_t>(header_.width) * header_.PixelBytes());
  return true;
}

bool PcxReader::ReadScanLine() {
  std::uint8_t* out = line_.data();
  std::size_t left = line_.size();
  if (!coded_) return source_.Read(line_) || Damaged("the file ends early");
  // runLeft_ and runValue_ outlive the call: with 10 bytes left and a run of 15, 5 are kept for
  // the next scan line.
  while (left > 0) {
    if (runLeft_ == 0) {
      std::uint8_t b = 0;
      if (!source_.Read({&b, 1})) return Damaged("the file ends early");
      // Two high bits set make a count: 0xC5 0x20 is five bytes of 0x20. A count of 0 uses up its
      // value, adds nothing, and the loop reads on.
      if ((b & 0xC0) == 0xC0) {
        runLeft_ = b & 0x3F;
        if (!source_.Read({&runValue_, 1})) return Damaged("the file ends early");
      } else {
        runLeft_ = 1;
        runValue_ = b;
      }
    }
    const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(runLeft_));
    std::fill_n(out, n, runValue_);
    out += n;
    left -= n;
    runLeft_ -= static_cast<int>(n);
  }
  return true;
}

bool PcxReader::ReadPalette() {
  // Counted back from the file's end, so bytes between the pixels and the palette are skipped.
  // ReadHeader made sure the file holds at least these 769 bytes, so the subtraction cannot wrap.
  const std::uint64_t at = source_.Size() - kPaletteBytes;
  if (source_.Position() > at) return Damaged("its pixels run into its palette");
  std::uint8_t bytes[kPaletteBytes];
  if (!source_.Skip(at - source_.Position()) || !source_.Read(bytes))
    return Damaged("the file ends early");
  if (bytes[0] != kPaletteMarker) return Damaged("no 256-colour palette at its end");
  header_.palette.resize(256);
  for (std::size_t i = 0; i < 256; ++i)
    header_.palette[i] = {bytes[1 + 3 * i], bytes[2 + 3 * i], bytes[3 + 3 * i]};
  header_.paletteAlpha.assign(256, 255);
  return true;
}

bool PcxReader::NextRow(ImageRow& row) {
  // line_ is empty until ReadHeader has succeeded, so calling too early yields no row.
  if (error() != ImageError::None || done_ || line_.empty()) return false;
  if (rowsDone_ == header_.height) {
    done_ = true;
    // The result is not passed on: the caller gets false either way and tells a bad palette from a
    // normal end by error().
    if (header_.indexed) ReadPalette();
    return false;
  }
  if (!ReadScanLine()) return false;
  const std::size_t width = static_cast<std::size_t>(header_.width);
  if (header_.indexed) {
    // Copies only the width, leaving out the padding.
    std::copy_n(line_.begin(), width, pixels_.begin());
  } else {
    // The planes lie one behind the other: pixel x has red at x, green at bytesPerLine_ + x and
    // blue at 2 * bytesPerLine_ + x. They become four bytes a pixel, the last opaque alpha.
    for (std::size_t x = 0; x < width; ++x) {
      for (std::size_t c = 0; c < 3; ++c) pixels_[4 * x + c] = line_[c * bytesPerLine_ + x];
      pixels_[4 * x + 3] = 255;
    }
  }
  // The row points into pixels_, which the next call overwrites.
  row = {rowsDone_++, 0, 1, header_.width, pixels_.data()};
  return true;
}

}  // namespace zed::conv
