#include "zedconv/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>

namespace zed::conv {
namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint32_t kLargestInfo = 124;

// The compressions of the info header.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                        kAlphaBitFields = 6;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

BmpReader::Mask MaskOf(std::uint32_t bits) {
  BmpReader::Mask m;
  m.bits = bits;
  if (bits == 0) return m;
  m.shift = std::countr_zero(bits);
  m.width = 32 - m.shift - std::countl_zero(bits);
  return m;
}

// A channel's value taken to 8 bits: a wider one by its top 8 bits, a narrower one scaled so
// that its top value is 255. A channel without bits is 0.
std::uint8_t Channel(std::uint32_t pixel, const BmpReader::Mask& m) {
  if (m.bits == 0) return 0;
  const std::uint32_t v = (pixel & m.bits) >> m.shift;
  if (m.width >= 8) return static_cast<std::uint8_t>(v >> (m.width - 8));
  const std::uint32_t top = (1u << m.width) - 1;
  return static_cast<std::uint8_t>((v * 255 + top / 2) / top);
}

}  // namespace

bool BmpReader::ReadHeader(int maxWidth, int maxHeight) {
  std::uint8_t file[kFileHeaderSize + 4];
  if (!source_.Read(file)) return Damaged("the file ends early");
  if (file[0] != 'B' || file[1] != 'M') return Damaged("no bitmap signature");
  const std::uint32_t pixelsAt = Le32(file + 10);
  const std::uint32_t infoSize = Le32(file + 14);
  std::uint32_t compression = kRgb, colorsUsed = 0;
  if (!ReadInfo(infoSize, compression, colorsUsed)) return false;
  if (!CheckSides(maxWidth, maxHeight)) return false;
  if (!ReadMasks(infoSize, compression)) return false;
  if (header_.indexed && !ReadPalette(infoSize, colorsUsed, pixelsAt)) return false;
  if (source_.Position() > pixelsAt) return Damaged("its pixels start inside its header");
  if (!source_.Skip(pixelsAt - source_.Position())) return Damaged("the file ends early");
  stride_ =
      (static_cast<std::size_t>(header_.width) * static_cast<std::size_t>(bits_) + 31) / 32 * 4;
  if (coding_ == Coding::Plain) stored_.resize(stride_);
  pixels_.assign(static_cast<std::size_t>(header_.width) * header_.PixelBytes(), 0);
  return true;
}

bool BmpReader::ReadInfo(std::uint32_t infoSize, std::uint32_t& compression,
                         std::uint32_t& colorsUsed) {
  static constexpr std::array<std::uint32_t, 8> kSizes = {12, 16, 40, 52, 56, 64, 108, 124};
  if (std::find(kSizes.begin(), kSizes.end(), infoSize) == kSizes.end())
    return Fail(ImageError::Unsupported,
                "an info header of " + std::to_string(infoSize) + " bytes");
  std::uint8_t info[kLargestInfo] = {};
  // The size field has been read with the file header.
  if (!source_.Read({info + 4, infoSize - 4})) return Damaged("the file ends early");
  int planes = 0;
  std::int64_t height = 0;
  if (infoSize == 12) {  // OS/2 1.x: 16-bit sides
    header_.width = Le16(info + 4);
    height = Le16(info + 6);
    planes = Le16(info + 8);
    bits_ = Le16(info + 10);
  } else {
    header_.width = static_cast<std::int32_t>(Le32(info + 4));
    height = static_cast<std::int32_t>(Le32(info + 8));
    planes = Le16(info + 12);
    bits_ = Le16(info + 14);
    compression = Le32(info + 16);
    colorsUsed = Le32(info + 32);
  }
  topDown_ = height < 0;
  const std::int64_t rows = topDown_ ? -height : height;
  header_.height = static_cast<int>(std::min<std::int64_t>(rows, 1 << 30));
  if (planes != 1) return Damaged(std::to_string(planes) + " planes");
  // OS/2 2.x uses the numbers after RLE4 for codings of its own.
  if (infoSize == 64 && compression >= kBitFields)
    return Fail(ImageError::Unsupported, "an OS/2 bitmap compressed with Huffman or RLE24 coding");
  switch (compression) {
    case kRgb: break;
    case kRle8:
    case kRle4:
      if (bits_ != (compression == kRle8 ? 8 : 4))
        return Damaged("run-length coding of " + std::to_string(bits_) + " bits a pixel");
      if (topDown_) return Damaged("a run-length coded bitmap from the top down");
      coding_ = compression == kRle8 ? Coding::Rle8 : Coding::Rle4;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (bits_ != 16 && bits_ != 32)
        return Damaged("colour masks for " + std::to_string(bits_) + " bits a pixel");
      break;
    case kJpeg:
    case kPng:
      return Fail(ImageError::Unsupported,
                  compression == kJpeg ? "a bitmap holding a JPEG" : "a bitmap holding a PNG");
    default: return Fail(ImageError::Unsupported, "compression " + std::to_string(compression));
  }
  static constexpr std::array<int, 7> kDepths = {1, 2, 4, 8, 16, 24, 32};
  if (std::find(kDepths.begin(), kDepths.end(), bits_) == kDepths.end())
    return Fail(ImageError::Unsupported, std::to_string(bits_) + " bits a pixel");
  header_.indexed = bits_ <= 8;
  // The masks of a version 2 header and later stand in the header: kept for ReadMasks.
  for (int i = 0; i < 4; ++i) {
    const bool present = i < 3 ? infoSize >= 52 : infoSize >= 56;
    masks_[i] = MaskOf(present ? Le32(info + 40 + 4 * i) : 0);
  }
  return true;
}

bool BmpReader::ReadMasks(std::uint32_t infoSize, std::uint32_t compression) {
  if (header_.indexed) return true;
  if (compression == kRgb) {
    // The plain layouts: 5 bits a channel in 16, a byte each in 24 and 32 (the fourth byte of
    // 32 is no alpha).
    const bool five = bits_ == 16;
    masks_[0] = MaskOf(five ? 0x7C00 : 0xFF0000);
    masks_[1] = MaskOf(five ? 0x03E0 : 0x00FF00);
    masks_[2] = MaskOf(five ? 0x001F : 0x0000FF);
    masks_[3] = MaskOf(0);
    return true;
  }
  if (infoSize == 40) {  // the masks follow the header
    std::uint8_t bytes[16] = {};
    const std::size_t n = compression == kAlphaBitFields ? 16 : 12;
    if (!source_.Read({bytes, n})) return Damaged("the file ends early");
    for (std::size_t i = 0; i < 4; ++i) masks_[i] = MaskOf(i * 4 < n ? Le32(bytes + 4 * i) : 0);
  } else if (infoSize < 56 && compression != kAlphaBitFields) {
    masks_[3] = MaskOf(0);
  }
  return true;
}

bool BmpReader::ReadPalette(std::uint32_t infoSize, std::uint32_t colorsUsed,
                            std::uint32_t pixelsAt) {
  const std::uint32_t entryBytes = infoSize == 12 ? 3 : 4;
  const std::uint32_t full = 1u << bits_;
  std::uint64_t count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
  // Some writers leave out the entries no pixel uses: the pixels' start says how many there are.
  const std::uint64_t here = source_.Position();
  if (pixelsAt > here) count = std::min<std::uint64_t>(count, (pixelsAt - here) / entryBytes);
  if (count == 0) return Damaged("no palette");
  std::uint8_t bytes[256 * 4];
  if (!source_.Read({bytes, static_cast<std::size_t>(count * entryBytes)}))
    return Damaged("the file ends early");
  header_.palette.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = bytes + i * entryBytes;
    header_.palette[i] = {e[2], e[1], e[0]};
  }
  header_.paletteAlpha.assign(static_cast<std::size_t>(count), 255);
  return true;
}

ImageRow BmpReader::Emit(int fileRow, const std::uint8_t* pixels) {
  ImageRow row;
  row.y = topDown_ ? fileRow : header_.height - 1 - fileRow;
  row.count = header_.width;
  row.pixels = pixels;
  return row;
}

bool BmpReader::NextRow(ImageRow& row) {
  if (error() != ImageError::None || rowsDone_ >= header_.height || pixels_.empty()) return false;
  return coding_ == Coding::Plain ? ReadPlainRow(row) : ReadCodedRow(row);
}

bool BmpReader::ReadPlainRow(ImageRow& row) {
  if (!source_.Read(stored_)) return Damaged("the file ends early");
  const std::uint8_t* in = stored_.data();
  std::uint8_t* out = pixels_.data();
  const int width = header_.width;
  if (header_.indexed) {
    const int perByte = 8 / bits_;
    const unsigned top = (1u << bits_) - 1;
    for (int x = 0; x < width; ++x) {
      const int shift = 8 - bits_ * (x % perByte + 1);
      out[x] = static_cast<std::uint8_t>((in[x / perByte] >> shift) & top);
    }
  } else if (bits_ == 24) {
    for (int x = 0; x < width; ++x, in += 3, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  } else {
    const int bytes = bits_ / 8;
    for (int x = 0; x < width; ++x, in += bytes, out += 4) {
      const std::uint32_t p = bytes == 2 ? Le16(in) : Le32(in);
      for (int c = 0; c < 3; ++c) out[c] = Channel(p, masks_[c]);
      out[3] = masks_[3].bits == 0 ? 255 : Channel(p, masks_[3]);
    }
  }
  row = Emit(rowsDone_++, pixels_.data());
  return true;
}

bool BmpReader::Byte(std::uint8_t& b) {
  if (source_.Read({&b, 1})) return true;
  return Damaged("the file ends early");
}

void BmpReader::PutPixel(int x, std::uint8_t index) {
  if (x < header_.width) pixels_[static_cast<std::size_t>(x)] = index;
}

// One run, one escape or one stretch of pixels as they stand; the row, and the column it has
// reached, as they come out. Columns past the right edge are dropped.
bool BmpReader::DecodeRun() {
  std::uint8_t count = 0, value = 0;
  if (!Byte(count) || !Byte(value)) return false;
  const int width = header_.width;
  const bool four = coding_ == Coding::Rle4;
  if (count > 0) {
    for (int k = 0; k < count && x_ < width; ++k, ++x_)
      PutPixel(x_, four ? static_cast<std::uint8_t>(k % 2 == 0 ? value >> 4 : value & 15) : value);
    return true;
  }
  switch (value) {
    case 0:  // end of the row
      rowFilled_ = true;
      x_ = 0;
      return true;
    case 1:  // end of the bitmap: the rows left are blank
      ended_ = true;
      return true;
    case 2: {  // a jump right and up; the rows passed are blank
      std::uint8_t dx = 0, dy = 0;
      if (!Byte(dx) || !Byte(dy)) return false;
      x_ = std::min(x_ + dx, width);
      if (dy > 0) {
        rowFilled_ = true;
        blankRows_ = dy - 1;
      }
      return true;
    }
    default: {  // `value` pixels as they stand, padded to a whole 16-bit word
      const int bytes = four ? (value + 1) / 2 : value;
      for (int k = 0; k < bytes + bytes % 2; ++k) {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        if (k >= bytes) continue;
        if (!four) {
          PutPixel(x_++, b);
        } else {
          PutPixel(x_++, static_cast<std::uint8_t>(b >> 4));
          if (2 * k + 1 < value) PutPixel(x_++, static_cast<std::uint8_t>(b & 15));
        }
      }
      x_ = std::min(x_, width);
      return true;
    }
  }
}

bool BmpReader::ReadCodedRow(ImageRow& row) {
  if (blankRows_ > 0) {
    --blankRows_;
  } else if (!ended_) {
    while (!rowFilled_ && !ended_)
      if (!DecodeRun()) return false;
    rowFilled_ = false;
  }
  // The row leaves in pixels_, which the next row starts from blank: it is handed out from a
  // copy kept in stored_.
  stored_.assign(pixels_.begin(), pixels_.end());
  std::fill(pixels_.begin(), pixels_.end(), 0);
  row = Emit(rowsDone_++, stored_.data());
  return true;
}

}  // namespace zed::conv
