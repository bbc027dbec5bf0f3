// The PNG reader and zedconv's conversion of a PNG to a picture, on any bytes: at each scale,
// and without one, the conversion must give exactly the picture a plain reading of the whole
// decoded image gives, or refuse where that reading finds none; the rows must give every pixel
// once and none outside the image. What an input claims never costs more than its bytes and
// the picture can justify (the fuzzer's limit on any one allocation says so).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "picture/byte_stream.h"
#include "picture/picture_file.h"
#include "picture/picture_model.h"
#include "png/png_reader.h"
#include "zedconv/conversions.h"
#include "zedconv/nearest_color.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Images up to this many pixels are also decoded whole, for the plain reading.
constexpr std::uint64_t kLargestReference = 1 << 20;
constexpr int kScales[] = {0, 1, 2, 3};

// The cell one pixel becomes, spelt out from the rules.
std::uint8_t CellOf(const pc::DecodedPng& image, std::size_t pixel) {
  if (image.indexed) {
    const std::uint8_t i = image.indices[pixel];
    if (i >= image.palette.size() || image.paletteAlpha[i] == 0) return 0;
    return zed::conv::IsProgramPalette(image.palette) ? i : zed::conv::NearestColor(image.palette[i]);
  }
  const std::uint8_t* p = &image.rgba[pixel * 4];
  return p[3] == 0 ? 0 : zed::conv::NearestColor({p[0], p[1], p[2]});
}

// The picture file of `image` taken at `scale`: nothing when the sides are not whole blocks,
// leave more than 240 x 240 cells, or a block holds two colours.
std::optional<Bytes> PlainPicture(const pc::DecodedPng& image, int scale) {
  if (image.width % scale != 0 || image.height % scale != 0) return std::nullopt;
  const int columns = image.width / scale, rows = image.height / scale;
  if (columns > zed::picture::kMaxSide || rows > zed::picture::kMaxSide) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(image.PixelBytes());
  const Bytes& pixels = image.indexed ? image.indices : image.rgba;
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < columns; ++bx) {
      const std::size_t corner = static_cast<std::size_t>(by * scale) * image.width + bx * scale;
      for (int y = 0; y < scale; ++y)
        for (int x = 0; x < scale; ++x) {
          const std::size_t at = corner + static_cast<std::size_t>(y) * image.width + x;
          for (std::size_t k = 0; k < bytes; ++k)
            if (pixels[at * bytes + k] != pixels[corner * bytes + k]) return std::nullopt;
        }
      (*grid)[bx + 1][by + 1] = CellOf(image, corner);
    }
  }
  zed::picture::MemorySink sink;
  zed::picture::WritePictureFile(sink, *grid, columns, rows);
  return sink.bytes();
}

// Without a scale: a pixel a cell when the image fits, else the largest scale up to 16 that gives
// a picture.
std::optional<Bytes> PlainGuess(const pc::DecodedPng& image) {
  if (image.width <= zed::picture::kMaxSide && image.height <= zed::picture::kMaxSide)
    return PlainPicture(image, 1);
  for (int scale = 16; scale >= 2; --scale)
    if (std::optional<Bytes> picture = PlainPicture(image, scale)) return picture;
  return std::nullopt;
}

// The rows of the image: inside it, each pixel once; all of them when the reading ends well.
void CheckRows(std::span<const std::uint8_t> png, const pc::PngImage& header) {
  pc::MemoryPngSource source(png);
  pc::PngRowReader reader(source);
  if (!reader.ReadHeader(header.width, header.height)) return;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(header.width) * header.height);
  pc::PngRow row;
  while (reader.NextRow(row)) {
    Check(row.y >= 0 && row.y < header.height && row.firstX >= 0 && row.step >= 1 && row.count >= 1);
    Check(row.firstX + static_cast<std::int64_t>(row.count - 1) * row.step < header.width);
    for (int i = 0; i < row.count; ++i) {
      std::uint8_t& s = seen[static_cast<std::size_t>(row.y) * header.width + row.firstX + i * row.step];
      Check(s == 0);
      s = 1;
    }
  }
  if (reader.error() == pc::PngError::None)
    for (const std::uint8_t s : seen) Check(s == 1);
}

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

void CheckConversions(std::span<const std::uint8_t> png) {
  // The sides the header gives, as far as any scale reads them.
  pc::MemoryPngSource source(png);
  pc::PngRowReader header(source);
  const bool started = header.ReadHeader(zed::picture::kMaxSide * 16, zed::picture::kMaxSide * 16);
  const std::uint64_t pixels =
      started ? static_cast<std::uint64_t>(header.image().width) * header.image().height : 0;
  const bool plain = started && pixels <= kLargestReference;
  if (plain) CheckRows(png, header.image());
  for (const int scale : kScales) {
    const zed::conv::Converted c = zed::conv::PngToPictureFile(png, scale);
    Check(c.error.empty() != c.bytes.empty());
    if (!plain) continue;
    const int limit = zed::picture::kMaxSide * (scale == 0 ? 16 : scale);
    const pc::PngReadResult whole = pc::DecodePng(png, limit, limit);
    if (whole.error != pc::PngError::None) {
      Check(!c.error.empty());
      continue;
    }
    const std::optional<Bytes> want = scale == 0 ? PlainGuess(whole.image) : PlainPicture(whole.image, scale);
    Check(want ? c.error.empty() && c.bytes == *want : !c.error.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> png(data, size);
  CheckConversions(png);
  const Bytes fixed = WithCrcsMadeRight(png);
  if (!std::equal(fixed.begin(), fixed.end(), png.begin())) CheckConversions(fixed);
  return 0;
}
