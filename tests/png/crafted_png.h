#pragma once
// PNG files put together chunk by chunk, to say what no encoder would: lengths past the end of
// the file, sizes with no pixels behind them, pixels that inflate a thousandfold.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace testing_support {

// A chunk: its length, its type, `data` and the CRC.
std::vector<std::uint8_t> PngChunk(std::string_view type, std::span<const std::uint8_t> data);

// The signature and the IHDR chunk.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height, int bitDepth,
                                   int colorType, bool interlaced = false);

// A zlib stream of `row` repeated `times` times, made without holding the whole of it.
std::vector<std::uint8_t> Deflated(std::span<const std::uint8_t> row, int times, int level = 9);

// A 1 x 1 grey image whose second chunk (`type`, tEXt or iTXt) claims 0x7ffffff0 bytes of
// text, with a few bytes of it and nothing after: 133 bytes.
std::vector<std::uint8_t> PngClaimingALongChunk(std::string_view type);

// 15360 x 15360 pixels of 16-bit RGBA, with eight bytes of image data: 65 bytes.
std::vector<std::uint8_t> PngClaimingAHugeImage();

// 15360 x 15360 grey pixels, all black, in about 229 KB: almost 236 MB once inflated.
std::vector<std::uint8_t> DeflateBombPng();

// Appends the chunks after the signature and IHDR of `start`, then IEND.
std::vector<std::uint8_t> PngWithChunks(std::vector<std::uint8_t> start,
                                        std::span<const std::vector<std::uint8_t>> chunks);

}  // namespace testing_support
