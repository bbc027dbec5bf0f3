#pragma once
// What every image reader must hold on any bytes, checked against a plain reading of the whole
// decoded image: its rows lie inside the image and give each pixel once (all of them when the
// reading ends well), and zedconv's conversion at each scale, and without one, gives exactly the
// picture the plain reading gives, or refuses where that finds none. The fuzzer's bound on any
// one allocation holds what an input can make a reader take to what its bytes and the picture
// justify.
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
#include "zedconv/conversions.h"
#include "zedconv/image_reader.h"
#include "zedconv/image_source.h"
#include "zedconv/nearest_color.h"

namespace fuzz_check {

using Bytes = std::vector<std::uint8_t>;

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// Images up to this many pixels are also read whole, for the plain reading.
constexpr std::uint64_t kLargestReference = 1 << 20;
constexpr int kScales[] = {0, 1, 2, 3};

// A whole image as its rows gave it: each pixel PixelBytes() bytes.
struct WholeImage {
  zed::conv::ImageHeader header;
  Bytes pixels;
};

// The cell one pixel becomes, spelt out from the rules.
inline std::uint8_t CellOf(const WholeImage& image, std::size_t pixel) {
  const zed::conv::ImageHeader& h = image.header;
  if (h.indexed) {
    const std::uint8_t i = image.pixels[pixel];
    if (i >= h.palette.size() || h.paletteAlpha[i] == 0) return 0;
    return zed::conv::IsProgramPalette(h.palette) ? i : zed::conv::NearestColor(h.palette[i]);
  }
  const std::uint8_t* p = &image.pixels[pixel * 4];
  return p[3] == 0 ? 0 : zed::conv::NearestColor({p[0], p[1], p[2]});
}

// The picture file of `image` taken at `scale`: nothing when the sides are not whole blocks,
// leave more than 240 x 240 cells, or a block holds two colours.
inline std::optional<Bytes> PlainPicture(const WholeImage& image, int scale) {
  const int width = image.header.width, height = image.header.height;
  if (width % scale != 0 || height % scale != 0) return std::nullopt;
  const int columns = width / scale, rows = height / scale;
  if (columns > zed::picture::kMaxSide || rows > zed::picture::kMaxSide) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(image.header.PixelBytes());
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int by = 0; by < rows; ++by) {
    for (int bx = 0; bx < columns; ++bx) {
      const std::size_t corner = static_cast<std::size_t>(by * scale) * width + bx * scale;
      for (int y = 0; y < scale; ++y)
        for (int x = 0; x < scale; ++x) {
          const std::size_t at = corner + static_cast<std::size_t>(y) * width + x;
          for (std::size_t k = 0; k < bytes; ++k)
            if (image.pixels[at * bytes + k] != image.pixels[corner * bytes + k])
              return std::nullopt;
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
inline std::optional<Bytes> PlainGuess(const WholeImage& image) {
  if (image.header.width <= zed::picture::kMaxSide && image.header.height <= zed::picture::kMaxSide)
    return PlainPicture(image, 1);
  for (int scale = zed::conv::kLargestGuessedScale; scale >= 2; --scale)
    if (std::optional<Bytes> picture = PlainPicture(image, scale)) return picture;
  return std::nullopt;
}

// The whole image within `limit` a side, its rows checked on the way; nothing when the reader
// refuses it.
inline std::optional<WholeImage> ReadWhole(std::span<const std::uint8_t> file,
                                           zed::conv::FileFormat format, int limit) {
  zed::conv::MemoryImageSource source(file);
  const auto reader = zed::conv::ReaderFor(format, source);
  if (!reader->ReadHeader(limit, limit)) return std::nullopt;
  const zed::conv::ImageHeader& h = reader->header();
  Check(h.width >= 1 && h.height >= 1 && h.width <= limit && h.height <= limit);
  Check(!h.indexed || h.palette.size() == h.paletteAlpha.size());
  if (static_cast<std::uint64_t>(h.width) * h.height > kLargestReference) return std::nullopt;
  WholeImage image;
  const std::size_t bytes = static_cast<std::size_t>(h.PixelBytes());
  image.pixels.resize(static_cast<std::size_t>(h.width) * h.height * bytes);
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(h.width) * h.height);
  zed::conv::ImageRow row;
  while (reader->NextRow(row)) {
    Check(row.y >= 0 && row.y < h.height && row.firstX >= 0 && row.step >= 1 && row.count >= 1);
    Check(row.firstX + static_cast<std::int64_t>(row.count - 1) * row.step < h.width);
    for (int i = 0; i < row.count; ++i) {
      const std::size_t at = static_cast<std::size_t>(row.y) * h.width + row.firstX + i * row.step;
      Check(seen[at] == 0);
      seen[at] = 1;
      std::copy_n(row.pixels + i * bytes, bytes,
                  image.pixels.begin() + static_cast<std::ptrdiff_t>(at * bytes));
    }
  }
  if (reader->error() != zed::conv::ImageError::None) return std::nullopt;
  for (const std::uint8_t s : seen) Check(s == 1);
  // The header as it stands after the last row: a PCX file's palette comes after its pixels.
  image.header = reader->header();
  Check(!image.header.indexed ||
        (!image.header.palette.empty() && image.header.palette.size() <= 256));
  return image;
}

// The reader and the conversions on `file` as an image of `format`.
inline void CheckImageReader(zed::conv::FileFormat format, std::span<const std::uint8_t> file) {
  for (const int scale : kScales) {
    const int limit =
        zed::picture::kMaxSide * (scale == 0 ? zed::conv::kLargestGuessedScale : scale);
    const zed::conv::Converted c =
        zed::conv::ConvertBytes(file, format, zed::conv::FileFormat::Picture, scale);
    Check(c.error.empty() != c.bytes.empty());
    zed::conv::MemoryImageSource probe(file);
    const auto header = zed::conv::ReaderFor(format, probe);
    const bool started = header->ReadHeader(limit, limit);
    if (started && static_cast<std::uint64_t>(header->header().width) * header->header().height >
                       kLargestReference)
      continue;
    const std::optional<WholeImage> whole = ReadWhole(file, format, limit);
    if (!whole) {
      Check(!c.error.empty());
      continue;
    }
    const std::optional<Bytes> want = scale == 0 ? PlainGuess(*whole) : PlainPicture(*whole, scale);
    Check(want ? c.error.empty() && c.bytes == *want : !c.error.empty());
  }
}

}  // namespace fuzz_check
