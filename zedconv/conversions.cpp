#include "conversions.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "byte_stream.h"
#include "cells_to_png.h"
#include "picture_file.h"
#include "picture_model.h"
#include "png_reader.h"
#include "png_to_cells.h"

namespace zed {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

Converted Refused(std::string why) {
  Converted c;
  c.error = std::move(why);
  return c;
}

}  // namespace

bool LooksLikePng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

Converted PictureFileToPng(std::span<const std::uint8_t> picture, int scale) {
  MemorySource source(picture);
  const PictureHeader header = ReadPictureHeader(source);
  // The sizes as the editor settles them, so the PNG shows what the editor would load.
  std::uint8_t settled[2] = {};
  std::string warning;
  int i = 0;
  for (const auto& [what, side] : {std::pair{"width", header.width}, {"height", header.height}}) {
    const std::optional<std::uint8_t> s = SettleFileSide(side);
    if (!s) {
      // Any file that is not a PNG ends up here, a JPEG as much as a damaged picture.
      return Refused(std::string("neither a PNG nor a picture the editor can load (its ") + what +
                     " is " + std::to_string(side) + ", not 1 to 32767)");
    }
    if (side > kMaxSide) {
      warning += std::string(warning.empty() ? "" : "; ") + "its " + what + " is " +
                 std::to_string(side) + ", read as 240 as the editor does";
    }
    settled[i++] = *s;
  }
  const int width = settled[0], height = settled[1];
  auto grid = std::make_unique<CellGrid>();
  const CellsRead read = ReadPictureCells(source, width, height, *grid);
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

Converted PngToPictureFile(std::span<const std::uint8_t> png) {
  const pc::PngReadResult r = pc::DecodePng(png, kMaxSide, kMaxSide);
  switch (r.error) {
    case pc::PngError::None:
      break;
    case pc::PngError::TooLarge:
      return Refused("the image is " + std::to_string(r.image.width) + " x " +
                     std::to_string(r.image.height) +
                     " pixels; a picture has at most 240 x 240 cells");
    case pc::PngError::NotPng:
      return Refused("not a PNG");
    case pc::PngError::Damaged:
      return Refused("not a readable PNG (" + r.detail + ")");
  }
  auto grid = std::make_unique<CellGrid>();
  CellsFromPng(r.image, *grid);
  MemorySink sink;
  WritePictureFile(sink, *grid, r.image.width, r.image.height);
  Converted c;
  c.bytes = sink.bytes();
  return c;
}

}  // namespace zed
