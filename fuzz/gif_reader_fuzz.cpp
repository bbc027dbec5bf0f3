// The GIF reader and zedconv's conversion of a GIF to a picture, on any bytes
// (image_reader_check.h).
#include <cstdint>
#include <span>

#include "fuzz/image_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_check::CheckImageReader(zed::conv::FileFormat::Gif,
                               std::span<const std::uint8_t>(data, size));
  return 0;
}
