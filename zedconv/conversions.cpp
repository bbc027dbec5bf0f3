#include "zedconv/conversions.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "palette/palette.h"
#include "picture/picture_file.h"
#include "png/png_writer.h"
#include "zedconv/block_cells.h"
#include "zedconv/bmp_writer.h"
#include "zedconv/gif_writer.h"
#include "zedconv/image_source.h"
#include "zedconv/pcx_writer.h"
#include "zedconv/scaled_rows.h"

namespace zed::conv {
namespace {

Taken Refused(std::string why) {
  Taken t;
  t.error = std::move(why);
  return t;
}

void Add(std::string& to, const std::string& more) {
  if (more.empty()) return;
  if (!to.empty()) to += "; ";
  to += more;
}

std::string SizeText(const ImageHeader& image) {
  return "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
         " pixels";
}

std::string TooLargeText(const ImageHeader& image) {
  return SizeText(image) + "; a picture has at most 240 x 240 cells";
}

std::string WhyNotRead(const ImageReader& reader, FileFormat format) {
  const std::string name(NameOf(format));
  switch (reader.error()) {
    case ImageError::None:
      break;
    case ImageError::TooLarge:
      return TooLargeText(reader.header());
    case ImageError::Damaged:
      return "not a readable " + name + " (" + reader.detail() + ")";
    case ImageError::Unsupported:
      return "a kind of " + name + " zedconv does not read (" + reader.detail() + ")";
    case ImageError::OutOfMemory:
      return kOutOfMemoryText;
  }
  return "not a readable " + name;
}

// The scales the blocks are gathered at. Given one, that one; else a pixel a cell for an image
// that fits, and for a larger one every scale up to the largest guessed that divides both sides
// and leaves at most 240 x 240 cells, the largest first. Empty when none can give a picture.
std::vector<BlockCells> ScalesToTry(const ImageHeader& image, int scale) {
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

std::string MappedText(int colours) {
  if (colours == 1) return "1 colour is none of the palette's and took the nearest palette colour";
  return std::to_string(colours) + " colours are none of the palette's and took the nearest palette colours";
}

Cells NewCells(int width, int height) {
  return {std::make_unique<picture::CellGrid>(), width, height};
}

}  // namespace

Taken TakeImage(ImageReader& reader, FileFormat format, int scale) {
  // Nothing larger than the scale can make of a whole picture is decoded: without a scale, what
  // the largest guessed scale could be for (so an image claiming a huge size costs nothing).
  const int limit = picture::kMaxSide * (scale == 0 ? kLargestGuessedScale : scale);
  if (!reader.ReadHeader(limit, limit)) return Refused(WhyNotRead(reader, format));
  const ImageHeader& image = reader.header();
  std::vector<BlockCells> scales = ScalesToTry(image, scale);
  if (scales.empty()) {
    if (scale == 0) return Refused(TooLargeText(image));
    return Refused(SizeText(image) + ", not a whole number of " + std::to_string(scale) + " x " +
                   std::to_string(scale) + " blocks");
  }
  // A guessed scale that meets a block of two colours is out; a given one is followed to the
  // end, to name the first such block.
  ImageRow row;
  while (reader.NextRow(row)) {
    for (BlockCells& s : scales)
      if (scale != 0 || s.EveryBlockOneColour()) s.Take(row);
  }
  if (reader.error() != ImageError::None) return Refused(WhyNotRead(reader, format));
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
  Taken t;
  t.scale = taken->scale();
  Add(t.note, reader.note());
  if (scale == 0 && taken->scale() > 1) {
    Add(t.note, "taken at --scale " + std::to_string(taken->scale()) + ", " +
                    std::to_string(taken->scale()) + " x " + std::to_string(taken->scale()) +
                    " pixels a cell (" + std::to_string(taken->columns()) + " x " +
                    std::to_string(taken->rows()) + " cells)");
  }
  t.cells = NewCells(taken->columns(), taken->rows());
  // The header as it stands now: a PCX file's palette comes after its pixels.
  t.mappedColours = taken->ToCells(reader.header(), *t.cells.grid);
  if (t.mappedColours > 0) Add(t.note, MappedText(t.mappedColours));
  return t;
}

namespace {

std::string CannotLoadText(const std::string& why) {
  return "neither an image nor a picture the editor can load (" + why + ")";
}

// The sides as the editor settles them, so the output shows what the editor would load.
std::optional<std::pair<int, int>> SettleSides(const picture::PictureHeader& header, Taken& t) {
  std::uint8_t settled[2] = {};
  int i = 0;
  for (const auto& [what, side] : {std::pair{"width", header.width}, {"height", header.height}}) {
    const std::optional<std::uint8_t> s = picture::SettleFileSide(side);
    if (!s) {
      // Any file that is no image ends up here, a JPEG as much as a damaged picture.
      t.error = CannotLoadText(std::string("its ") + what + " is " + std::to_string(side) +
                               ", not 1 to 32767");
      return std::nullopt;
    }
    if (side > picture::kMaxSide) {
      Add(t.warning, std::string("its ") + what + " is " + std::to_string(side) +
                         ", read as 240 as the editor does");
    }
    settled[i++] = *s;
  }
  return std::pair{int{settled[0]}, int{settled[1]}};
}

// A block's sides as a paste takes them: the low 8 bits of each number, whatever it says.
std::optional<std::pair<int, int>> BlockSides(const picture::PictureHeader& header, Taken& t) {
  int sides[2] = {};
  int i = 0;
  for (const auto& [what, side] : {std::pair{"width", header.width}, {"height", header.height}}) {
    const int low = static_cast<std::uint8_t>(side);
    if (low == 0) {
      t.error = "an empty clipboard block (its " + std::string(what) + " line gives " +
                std::to_string(side) + ")";
      return std::nullopt;
    }
    if (low != side) {
      Add(t.warning, std::string("its ") + what + " line says " + std::to_string(side) + ", read as " +
                         std::to_string(low) + " as a paste does");
    }
    if (low > picture::kMaxSide) {
      Add(t.warning, std::string("its ") + what + " is " + std::to_string(low) +
                         "; the cells beyond 240 are left out");
    }
    sides[i++] = low;
  }
  return std::pair{sides[0], sides[1]};
}

}  // namespace

Taken TakePicture(picture::ByteSource& source, bool block) {
  const picture::PictureHeader header = picture::ReadPictureHeader(source);
  if (header.tooLong) {
    return Refused(CannotLoadText("a line runs past " +
                                  std::to_string(picture::kMaxLineLength / 1024) + " KiB"));
  }
  Taken t;
  const std::optional<std::pair<int, int>> sides = block ? BlockSides(header, t) : SettleSides(header, t);
  if (!sides) return t;
  const auto [width, height] = *sides;
  t.cells = NewCells(std::min(width, picture::kMaxSide), std::min(height, picture::kMaxSide));
  const picture::CellsRead read = picture::ReadPictureCells(source, width, height, *t.cells.grid);
  const std::int64_t cells = std::int64_t{width} * height;
  if (read.fromData < cells) {
    Add(t.warning, "the file holds " + std::to_string(read.fromData) + " of " + std::to_string(cells) +
                       " cells; the others get colour 26, as in the programs");
  }
  return t;
}

void WriteCells(FileFormat format, picture::ByteSink& sink, const Cells& cells, int scale) {
  const picture::CellGrid& grid = *cells.grid;
  if (format == FileFormat::Picture || format == FileFormat::Clipboard) {
    picture::WriteCellBlock(sink,
                            format == FileFormat::Picture ? picture::PictureFileHeader
                                                          : picture::ClipboardFileHeader,
                            grid, 1, 1, cells.width, cells.height);
    return;
  }
  ScaledRows rows(grid, cells.width, cells.height, scale);
  switch (format) {
    case FileFormat::Png: {
      const std::vector<std::uint8_t> png = pc::EncodeIndexedPng(
          rows.width(), rows.height(), pc::DefaultPalette(), [&rows](int y) { return rows.Row(y); },
          pc::PngEffort::Smallest);
      // The sides are always ones libpng takes: only the want of memory stops it.
      if (png.empty()) throw std::bad_alloc();
      sink.WriteBytes(png);
      return;
    }
    case FileFormat::Gif: return WriteGif(sink, rows);
    case FileFormat::Bmp: return WriteBmp(sink, rows);
    case FileFormat::Pcx: return WritePcx(sink, rows);
    case FileFormat::Picture:
    case FileFormat::Clipboard: break;
  }
}

int OutputScale(int given, const Taken& input, FileFormat from) {
  if (given != 0) return given;
  return IsImage(from) ? input.scale : 1;
}

Converted ConvertBytes(std::span<const std::uint8_t> input, FileFormat from, FileFormat to,
                       int scale) {
  Taken t;
  if (IsImage(from)) {
    MemoryImageSource source(input);
    const std::unique_ptr<ImageReader> reader = ReaderFor(from, source);
    t = TakeImage(*reader, from, scale);
  } else {
    picture::MemorySource source(input);
    t = TakePicture(source, from == FileFormat::Clipboard);
  }
  Converted c{t.error, t.warning, t.note, {}};
  if (!t.error.empty()) return c;
  picture::MemorySink sink;
  WriteCells(to, sink, t.cells, OutputScale(scale, t, from));
  c.bytes = sink.bytes();
  return c;
}

}  // namespace zed::conv
