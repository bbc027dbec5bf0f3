/*
 * Builds PNG files byte by byte, with zlib doing the CRCs and the compression and libpng lending
 * only its colour type constants, so a header can promise what the data does not hold. PngStart
 * gives the signature and IHDR, finished chunks are appended to it, and PngWithChunks closes the
 * file with IEND. The functions that make a false claim either leave out that last step or cut the
 * image data short.
 */
#include "tests/png/crafted_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

namespace testing_support {
namespace {

void PutBigEndian(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

constexpr std::uint32_t kHugeSide = 15360;

}  // namespace

// The 12 bytes around the data are length, type and CRC, 4 each. `type` must have four characters,
// since the data is copied right after them. The CRC covers type and data but not the length, so
// it starts at offset 4.
std::vector<std::uint8_t> PngChunk(std::string_view type, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> chunk(12 + data.size());
  PutBigEndian(chunk.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()));
  PutBigEndian(chunk.data() + 8 + data.size(), static_cast<std::uint32_t>(crc));
  return chunk;
}

std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height, int bitDepth,
                                   int colorType, bool interlaced) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::uint8_t header[13] = {};
  PutBigEndian(header, width);
  PutBigEndian(header + 4, height);
  header[8] = static_cast<std::uint8_t>(bitDepth);
  header[9] = static_cast<std::uint8_t>(colorType);
  header[12] = interlaced ? 1 : 0;
  const std::vector<std::uint8_t> ihdr = PngChunk("IHDR", header);
  png.insert(png.end(), ihdr.begin(), ihdr.end());
  return png;
}

std::vector<std::uint8_t> Deflated(std::span<const std::uint8_t> row, int times, int level) {
  z_stream z{};
  deflateInit(&z, level);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[1 << 16];
  // One extra turn with no input ends the stream with Z_FINISH; the turns before it only feed
  // rows.
  for (int i = 0; i <= times; ++i) {
    const bool last = i == times;
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    // A full buffer may mean more output is waiting, so deflate runs again until it leaves room.
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

std::vector<std::uint8_t> PngWithChunks(std::vector<std::uint8_t> png,
                                        std::span<const std::vector<std::uint8_t>> chunks) {
  for (const auto& c : chunks) png.insert(png.end(), c.begin(), c.end());
  const std::vector<std::uint8_t> end = PngChunk("IEND", {});
  png.insert(png.end(), end.begin(), end.end());
  return png;
}

std::vector<std::uint8_t> PngClaimingALongChunk(std::string_view type) {
  std::vector<std::uint8_t> png = PngStart(1, 1, 8, PNG_COLOR_TYPE_GRAY);
  const std::size_t at = png.size();
  const std::string_view text = "Comment";
  // After the 33 bytes of PngStart come 8 of length and type, 8 of keyword and its zero, and 84 of
  // text: 133, with no CRC or IEND.
  png.resize(at + 8 + text.size() + 1 + 84, 'x');
  PutBigEndian(png.data() + at, 0x7ffffff0);
  std::copy(type.begin(), type.end(), png.begin() + static_cast<std::ptrdiff_t>(at) + 4);
  std::copy(text.begin(), text.end(), png.begin() + static_cast<std::ptrdiff_t>(at) + 8);
  png[at + 8 + text.size()] = 0;
  return png;
}

std::vector<std::uint8_t> PngClaimingAHugeImage() {
  const std::uint8_t zeros[8] = {};
  std::vector<std::uint8_t> data = Deflated(zeros, 1);
  // Cut after compressing and before PngChunk, so the chunk's length and CRC match its eight
  // bytes.
  data.resize(8);
  const std::vector<std::uint8_t> chunks[] = {PngChunk("IDAT", data)};
  return PngWithChunks(PngStart(kHugeSide, kHugeSide, 16, PNG_COLOR_TYPE_RGB_ALPHA), chunks);
}

std::vector<std::uint8_t> DeflateBombPng() {
  const std::vector<std::uint8_t> row(kHugeSide + 1, 0);  // the filter byte, then the pixels
  const std::vector<std::uint8_t> chunks[] = {PngChunk("IDAT", Deflated(row, kHugeSide))};
  return PngWithChunks(PngStart(kHugeSide, kHugeSide, 8, PNG_COLOR_TYPE_GRAY), chunks);
}

}  // namespace testing_support
