#pragma once
// Layout of a linked stroked-font image. The build-time generator writes it and LoadFontImage
// reads it back; both take the offsets from here so they cannot drift apart.
//
// All fields little endian:
//    0   8  magic "ZEDFNT" 1A 00
//    8   2  format version
//   10   2  font number (2 Small, 4 Gothic, 5 Script)
//   12   2  first character code of the glyph table
//   14   2  number of glyphs (first + count <= 256, never 0)
//   16   2  cell top, signed font units: the y that lands on the text's top edge
//   18  22  11 scales, one per character size 0..10, in 1/1000 pixel per font unit
//   40   4  number of stroke points
//   44   .  glyph table, 6 bytes per glyph: first point (2), point count (2), left edge (1,
//           signed), right edge (1, signed); the advance is right - left
//    .   .  stroke points, 2 signed bytes each (x, y); kPenUp ends one stroke
//    .   4  CRC-32 of every byte before it
#include <cstddef>
#include <cstdint>

namespace pc::font_image {

inline constexpr char kMagic[8] = {'Z', 'E', 'D', 'F', 'N', 'T', 0x1A, 0};
inline constexpr std::uint16_t kVersion = 1;

inline constexpr std::size_t kVersionAt = 8;
inline constexpr std::size_t kNumberAt = 10;
inline constexpr std::size_t kFirstAt = 12;
inline constexpr std::size_t kCountAt = 14;
inline constexpr std::size_t kCellTopAt = 16;
inline constexpr std::size_t kScalesAt = 18;
inline constexpr int kSizes = 11;
inline constexpr std::size_t kPointCountAt = kScalesAt + 2 * kSizes;
inline constexpr std::size_t kHeaderSize = kPointCountAt + 4;
inline constexpr std::size_t kGlyphEntrySize = 6;
inline constexpr std::size_t kPointSize = 2;
inline constexpr std::size_t kCrcSize = 4;

// Scales are fixed point with this many steps per pixel per font unit.
inline constexpr int kScaleUnit = 1000;

// A point with both coordinates -128 lifts the pen.
inline constexpr std::int8_t kPenUp = -128;

constexpr std::size_t ImageSize(std::size_t glyphs, std::size_t points) {
  return kHeaderSize + glyphs * kGlyphEntrySize + points * kPointSize + kCrcSize;
}

}  // namespace pc::font_image
