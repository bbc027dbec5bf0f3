/*
 * Builds one fixed 30-byte driver image at compile time and checks images handed in against the
 * same layout. BuildImage writes the fields and then the checksum over them; CheckDriverImage
 * tests size, magic, checksum and mode fields in that order. Both use the field offsets as plain
 * numbers, so a layout change has to be made in each.
 */
#include "pc/private/driver_image.h"

#include <array>
#include <cstring>

#include "image_format/checksum.h"
#include "image_format/little_endian.h"
#include "pc/linked_images.h"

namespace pc {
namespace {

// Layout (little endian):
//   0  8  magic "ZEDDRV" 1A 00
//   8  8  driver name, NUL padded
//  16  2  number of modes (1)
//  18  2  mode number, 2 width, 2 height, 2 colours   (one mode)
//  26  4  CRC-32 of bytes 0..25
constexpr std::size_t kBodySize = 26;
constexpr std::size_t kImageSize = kBodySize + 4;
constexpr char kMagic[8] = {'Z', 'E', 'D', 'D', 'R', 'V', 0x1A, 0};

constexpr std::array<std::uint8_t, kImageSize> BuildImage() {
  std::array<std::uint8_t, kImageSize> b{};
  for (int i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(kMagic[i]);
  const char name[] = "SVGA256";
  // Seven letters go to bytes 8..14; byte 15 keeps the zero from b{} and is the NUL padding.
  for (int i = 0; i < 7; ++i) b[8 + i] = static_cast<std::uint8_t>(name[i]);
  WriteLe16(b, 16, 1);
  WriteLe16(b, 18, 4);
  WriteLe16(b, 20, 1024);
  WriteLe16(b, 22, 768);
  WriteLe16(b, 24, 256);
  WriteLe32(b, kBodySize, Crc32(std::span<const std::uint8_t>(b.data(), kBodySize)));
  return b;
}

constexpr std::array<std::uint8_t, kImageSize> kSvga256Image = BuildImage();

}  // namespace

std::span<const std::uint8_t> Svga256DriverImage() { return kSvga256Image; }

int CheckDriverImage(std::span<const std::uint8_t> image) {
  constexpr int kInvalidDriver = -4;
  // Comes first because the reads below, up to byte 29, need the full size.
  if (image.size() != kImageSize) return kInvalidDriver;
  if (std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) return kInvalidDriver;
  if (ReadLe32(image, kBodySize) != Crc32(image.first(kBodySize))) return kInvalidDriver;
  if (ReadLe16(image, 16) != 1 || ReadLe16(image, 18) != 4 || ReadLe16(image, 20) != 1024 ||
      ReadLe16(image, 22) != 768 || ReadLe16(image, 24) != 256)
    return kInvalidDriver;
  return 0;
}

}  // namespace pc
