#include "zedconv/conversions.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "picture/byte_stream.h"
#include "picture/picture_file.h"
#include "picture/picture_model.h"
#include "platform/png/png_reader.h"
#include "zedconv/cells_to_png.h"
#include "zedconv/conv_options.h"
#include "zedconv/png_to_cells.h"

namespace zed::conv {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Converted Refused(std::string why) {
  Converted c;
  c.error = std::move(why);
  return c;
}

// Without --scale, an image of up to 3840 x 3840 pixels is looked at for its scale.
constexpr int kLargestGuessedScale = 16;

// The largest scale that divides both sides, leaves at most 240 x 240 cells and finds every
// block one colour: a picture zedconv scaled comes back as the picture it was (its blocks are
// one colour at every divisor of its scale too, which would give it back enlarged).
std::optional<int> FittingScale(const pc::DecodedPng& image) {
  for (int scale = kLargestGuessedScale; scale >= 2; --scale) {
    if (image.width % scale != 0 || image.height % scale != 0) continue;
    if (image.width / scale > picture::kMaxSide || image.height / scale > picture::kMaxSide) continue;
    if (!FirstMixedBlock(image, scale)) return scale;
  }
  return std::nullopt;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale) {
  picture::MemorySource source(picture);
  const picture::PictureHeader header = picture::ReadPictureHeader(source);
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
  if (c.bytes.empty()) return Refused("the PNG could not be made");
  return c;
}

Converted PngToPictureFile(std::span<const std::uint8_t> png, int scale) {
  // Nothing larger than the scale can make of a whole picture is decoded: without a scale, what
  // the largest guessed scale could be for (so a PNG claiming a huge size costs nothing).
  const int limit = picture::kMaxSide * (scale == 0 ? kLargestGuessedScale : scale);
  const pc::PngReadResult r = pc::DecodePng(png, limit, limit);
  const std::string size =
      "the image is " + std::to_string(r.image.width) + " x " + std::to_string(r.image.height) +
      " pixels";
  switch (r.error) {
    case pc::PngError::None:
      break;
    case pc::PngError::TooLarge:
      return Refused(size + "; a picture has at most 240 x 240 cells");
    case pc::PngError::NotPng:
      return Refused("not a PNG");
    case pc::PngError::Damaged:
      return Refused("not a readable PNG (" + r.detail + ")");
  }
  const pc::DecodedPng& image = r.image;
  Converted c;
  if (scale == 0) {
    scale = 1;
    if (image.width > picture::kMaxSide || image.height > picture::kMaxSide) {
      const std::optional<int> found = FittingScale(image);
      if (!found) return Refused(size + "; a picture has at most 240 x 240 cells");
      scale = *found;
      c.note = "taken at --scale " + std::to_string(scale) + ", " + std::to_string(scale) +
               " x " + std::to_string(scale) + " pixels a cell";
    }
  } else {
    // The decoder refused sides beyond 240 blocks already.
    const std::string blocks = std::to_string(scale) + " x " + std::to_string(scale);
    if (image.width % scale != 0 || image.height % scale != 0)
      return Refused(size + ", not a whole number of " + blocks + " blocks");
    if (const std::optional<BlockPosition> mixed = FirstMixedBlock(image, scale))
      return Refused("the " + blocks + " block at column " + std::to_string(mixed->column) +
                     ", row " + std::to_string(mixed->row) + " is not one colour");
  }
  const pc::DecodedPng cells = scale == 1 ? pc::DecodedPng{} : ScaledDown(image, scale);
  const pc::DecodedPng& source = scale == 1 ? image : cells;
  auto grid = std::make_unique<picture::CellGrid>();
  CellsFromPng(source, *grid);
  picture::MemorySink sink;
  picture::WritePictureFile(sink, *grid, source.width, source.height);
  if (!c.note.empty())
    c.note += " (" + std::to_string(source.width) + " x " + std::to_string(source.height) + " cells)";
  c.bytes = sink.bytes();
  return c;
}

}  // namespace zed::conv
