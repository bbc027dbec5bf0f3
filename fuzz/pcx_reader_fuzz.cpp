// The PCX reader and zedconv's conversion of a PCX to a picture, on any bytes
// (image_reader_check.h).
#include <cstdint>
#include <span>

#include "fuzz/image_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_check::CheckImageReader(zed::conv::FileFormat::Pcx,
                               std::span<const std::uint8_t>(data, size));
  return 0;
}
