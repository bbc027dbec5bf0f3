#include "zedconv/conversions.h"

#include <memory>
#include <optional>

#include "picture/picture_file.h"
#include "picture/picture_model.h"
#include "zedconv/cells_to_png.h"
#include "zedconv/png_to_cells.h"

namespace zed::conv {
namespace {

Converted Refused(std::string why) {
  Converted c;
  c.error = std::move(why);
  return c;
}

// Without --scale, an image of up to 3840 x 3840 pixels is looked at for its scale.
constexpr int kLargestGuessedScale = 16;

std::string SizeText(const pc::PngImage& image) {
  return "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
         " pixels";
}

std::string TooLargeText(const pc::PngImage& image) {
  return SizeText(image) + "; a picture has at most 240 x 240 cells";
}

std::string WhyNotRead(const pc::PngRowReader& reader) {
  switch (reader.error()) {
    case pc::PngError::None:
      break;
    case pc::PngError::TooLarge:
      return TooLargeText(reader.image());
    case pc::PngError::NotPng:
      return "not a PNG";
    case pc::PngError::Damaged:
      return "not a readable PNG (" + reader.detail() + ")";
    case pc::PngError::OutOfMemory:
      return kOutOfMemoryText;
  }
  return "not a readable PNG";
}

// The scales the blocks are gathered at. Given one, that one; else a pixel a cell for an image
// that fits, and for a larger one every scale up to the largest guessed that divides both sides
// and leaves at most 240 x 240 cells, the largest first. Empty when none can give a picture.
std::vector<BlockCells> ScalesToTry(const pc::PngImage& image, int scale) {
  std::vector<BlockCells> scales;
  const auto fits = [&](int s) {
    return image.width % s == 0 && image.height % s == 0 && image.width / s <= picture::kMaxSide &&
           image.height / s <= picture::kMaxSide;
  };
  const int first = scale != 0 ? scale
                    : image.width <= picture::kMaxSide && image.height <= picture::kMaxSide
                        ? 1
                        : kLargestGuessedScale;
  const int last = scale != 0 || first == 1 ? first : 2;
  for (int s = first; s >= last; --s) {
    if (fits(s)) scales.emplace_back(s, image.width / s, image.height / s, image.PixelBytes());
  }
  return scales;
}

}  // namespace

Converted PictureFileToPng(picture::ByteSource& source, int scale) {
  const picture::PictureHeader header = picture::ReadPictureHeader(source);
  if (header.tooLong) {
    return Refused("neither a PNG nor a picture the editor can load (a line runs past " +
                   std::to_string(picture::kMaxLineLength / 1024) + " KiB)");
  }
  // The sizes as the editor settles them, so the PNG shows what the editor would load.
  std::uint8_t settled[2] = {};
  std::string warning;
  int i = 0;
  for (const auto& [what, side] : {std::pair{"width", header.width}, {"height", header.height}}) {
    const std::optional<std::uint8_t> s = picture::SettleFileSide(side);
    if (!s) {
      // Any file that is not a PNG ends up here, a JPEG as much as a damaged picture.
      return Refused(std::string("neither a PNG nor a picture the editor can load (its ") + what +
                     " is " + std::to_string(side) + ", not 1 to 32767)");
    }
    if (side > picture::kMaxSide) {
      warning += std::string(warning.empty() ? "" : "; ") + "its " + what + " is " +
                 std::to_string(side) + ", read as 240 as the editor does";
    }
    settled[i++] = *s;
  }
  const int width = settled[0], height = settled[1];
  auto grid = std::make_unique<picture::CellGrid>();
  const picture::CellsRead read = picture::ReadPictureCells(source, width, height, *grid);
  Converted c;
  const std::int64_t cells = std::int64_t{width} * height;
  if (read.fromData < cells) {
    warning += std::string(warning.empty() ? "" : "; ") + "the file holds " +
               std::to_string(read.fromData) + " of " + std::to_string(cells) +
               " cells; the others get colour 26, as in the programs";
  }
  c.warning = std::move(warning);
  c.bytes = PngFromCells(*grid, width, height, scale);
  // The sides are always ones libpng takes: only the want of memory stops it.
  if (c.bytes.empty()) return Refused(kOutOfMemoryText);
  return c;
}

Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale) {
  picture::MemorySource source(picture);
  return PictureFileToPng(source, scale);
}

Converted PngToPictureFile(pc::PngSource& png, int scale) {
  // Nothing larger than the scale can make of a whole picture is decoded: without a scale, what
  // the largest guessed scale could be for (so a PNG claiming a huge size costs nothing).
  const int limit = picture::kMaxSide * (scale == 0 ? kLargestGuessedScale : scale);
  pc::PngRowReader reader(png);
  if (!reader.ReadHeader(limit, limit)) return Refused(WhyNotRead(reader));
  const pc::PngImage& image = reader.image();
  std::vector<BlockCells> scales = ScalesToTry(image, scale);
  if (scales.empty()) {
    if (scale == 0) return Refused(TooLargeText(image));
    return Refused(SizeText(image) + ", not a whole number of " + std::to_string(scale) + " x " +
                   std::to_string(scale) + " blocks");
  }
  // A guessed scale that meets a block of two colours is out; a given one is followed to the
  // end, to name the first such block.
  pc::PngRow row;
  while (reader.NextRow(row)) {
    for (BlockCells& s : scales)
      if (scale != 0 || s.EveryBlockOneColour()) s.Take(row);
  }
  if (reader.error() != pc::PngError::None) return Refused(WhyNotRead(reader));
  const BlockCells* taken = nullptr;
  for (const BlockCells& s : scales) {
    if (s.EveryBlockOneColour()) {
      taken = &s;
      break;
    }
  }
  if (scale != 0 && !taken) {
    const BlockPosition mixed = *scales.front().FirstMixedBlock();
    return Refused("the " + std::to_string(scale) + " x " + std::to_string(scale) +
                   " block at column " + std::to_string(mixed.column) + ", row " +
                   std::to_string(mixed.row) + " is not one colour");
  }
  if (!taken) return Refused(TooLargeText(image));
  Converted c;
  if (scale == 0 && taken->scale() > 1) {
    c.note = "taken at --scale " + std::to_string(taken->scale()) + ", " +
             std::to_string(taken->scale()) + " x " + std::to_string(taken->scale()) +
             " pixels a cell (" + std::to_string(taken->columns()) + " x " +
             std::to_string(taken->rows()) + " cells)";
  }
  auto grid = std::make_unique<picture::CellGrid>();
  taken->ToCells(image, *grid);
  picture::MemorySink sink;
  picture::WritePictureFile(sink, *grid, taken->columns(), taken->rows());
  c.bytes = sink.bytes();
  return c;
}

Converted PngToPictureFile(std::span<const std::uint8_t> png, int scale) {
  pc::MemoryPngSource source(png);
  return PngToPictureFile(source, scale);
}

}  // namespace zed::conv
