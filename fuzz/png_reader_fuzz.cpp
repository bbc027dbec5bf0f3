// The PNG reader and zedconv's conversion of a PNG to a picture, on any bytes, as every image
// reader's (image_reader_check.h): the rows give every pixel once and none outside the image,
// and each conversion gives what a plain reading of the whole image gives. What an input
// claims never costs more than its bytes and the picture can justify (the fuzzer's limit on
// any one allocation says so).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>

#include "fuzz/image_reader_check.h"
#include "png/png_reader.h"

namespace {

using fuzz_check::Bytes;

// The input with every whole chunk's CRC made right: mutations seldom keep one, and libpng
// stops at the first that is wrong, before the code past it is reached.
Bytes WithCrcsMadeRight(std::span<const std::uint8_t> png) {
  Bytes fixed(png.begin(), png.end());
  for (std::size_t at = pc::kPngSignatureSize; at + 12 <= fixed.size();) {
    const std::uint64_t length = std::uint64_t{fixed[at]} << 24 | std::uint64_t{fixed[at + 1]} << 16 |
                                 std::uint64_t{fixed[at + 2]} << 8 | fixed[at + 3];
    if (at + 12 + length > fixed.size()) break;
    const std::size_t end = at + 8 + static_cast<std::size_t>(length);
    const uLong crc = crc32(0, fixed.data() + at + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) fixed[end + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at = end + 4;
  }
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> png(data, size);
  fuzz_check::CheckImageReader(zed::conv::FileFormat::Png, png);
  const Bytes fixed = WithCrcsMadeRight(png);
  if (!std::equal(fixed.begin(), fixed.end(), png.begin()))
    fuzz_check::CheckImageReader(zed::conv::FileFormat::Png, fixed);
  return 0;
}
