#include "picture_file.h"

#include <algorithm>
#include <array>

#include "textutil.h"

namespace zed {
namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;
constexpr std::uint8_t kSUB = 26;

// The cells a grid can hold along one side: 1..kGridSide - 1.
constexpr std::int64_t kLastStorable = kGridSide - 1;

// Through the next CR and an LF right after it. A SUB is left where it is: it ends every line
// that follows as well.
void DiscardRestOfLine(ByteSource& source) {
  for (;;) {
    const auto b = source.PeekByte();
    if (!b || *b == kSUB) return;
    source.ReadByte();
    if (*b == kCR) break;
  }
  if (source.PeekByte() == kLF) source.ReadByte();
}

void WriteLine(ByteSink& sink, std::string_view text) {
  sink.WriteText(text);
  sink.WriteByte(kCR);
  sink.WriteByte(kLF);
}

// Gives the cells from linear position `from` (0-based, file order) to the end colour 26, where
// they fit the grid. Bounded by the grid, not by width x height.
void FillMissingCells(CellGrid& grid, std::int64_t from, std::int64_t width, std::int64_t height) {
  const std::int64_t lastX = std::min(width, kLastStorable);
  const std::int64_t lastY = std::min(height, kLastStorable);
  std::int64_t x = from % width + 1;
  for (std::int64_t y = from / width + 1; y <= lastY; ++y, x = 1) {
    for (; x <= lastX; ++x) grid[x][y] = kEndOfDataByte;
  }
}

}  // namespace

std::string ReadTextLine(ByteSource& source) {
  std::string text;
  while (text.size() < kMaxLineText) {
    const auto b = source.PeekByte();
    if (!b || *b == kCR || *b == kSUB) break;
    source.ReadByte();
    text.push_back(static_cast<char>(*b));
  }
  DiscardRestOfLine(source);
  return text;
}

void SkipTextLine(ByteSource& source) { DiscardRestOfLine(source); }

std::uint8_t ReadDataByte(ByteSource& source) {
  return source.ReadByte().value_or(kEndOfDataByte);
}

std::int32_t ReadNumberLine(ByteSource& source) {
  return textutil::TextToNumber(ReadTextLine(source)).value;
}

std::optional<std::uint8_t> SettleFileSide(std::int32_t side) {
  if (side < 1 || side > kLargestFileSide) return std::nullopt;
  return static_cast<std::uint8_t>(std::min<std::int32_t>(side, kMaxSide));
}

PictureHeader ReadPictureHeader(ByteSource& source) {
  PictureHeader header;
  header.title = ReadTextLine(source);
  header.width = ReadNumberLine(source);
  header.height = ReadNumberLine(source);
  return header;
}

CellsRead ReadPictureCells(ByteSource& source, std::int32_t width, std::int32_t height,
                           CellGrid& grid) {
  CellsRead result;
  if (width < 1 || height < 1) return result;
  // Rows are taken in chunks; a chunk reaches past the grid only in rows wider than it.
  constexpr std::int64_t kChunk = kGridSide;
  std::array<std::uint8_t, kChunk> chunk;
  std::array<bool, 256> seen{};
  std::int64_t k = 0;
  for (std::int64_t y = 1; y <= height; ++y) {
    for (std::int64_t x = 1; x <= width;) {
      const std::size_t wanted = static_cast<std::size_t>(std::min(kChunk, width - x + 1));
      const std::size_t got = source.ReadBytes({chunk.data(), wanted});
      for (std::size_t i = 0; i < got; ++i) seen[chunk[i]] = true;
      if (y <= kLastStorable && x <= kLastStorable) {
        const std::size_t stored = std::min<std::size_t>(got, kLastStorable - x + 1);
        for (std::size_t i = 0; i < stored; ++i) grid[x + i][y] = chunk[i];
      }
      x += got;
      k += got;
      if (got < wanted) {
        seen[kEndOfDataByte] = true;
        FillMissingCells(grid, k, width, height);
        result.fromData = k;
        for (int c = 0; c < 256; ++c) result.colorsSeen[c] = seen[c];
        return result;
      }
    }
  }
  result.fromData = k;
  for (int c = 0; c < 256; ++c) result.colorsSeen[c] = seen[c];
  return result;
}

void WriteCellBlock(ByteSink& sink, std::string_view headerText, const CellGrid& grid, int left,
                    int top, int width, int height) {
  WriteLine(sink, headerText);
  WriteLine(sink, textutil::NumberToText(width));
  WriteLine(sink, textutil::NumberToText(height));
  // The grid is stored column by column, the file row by row: one row gathered at a time.
  std::array<std::uint8_t, kGridSide> row;
  for (int y = top; y < top + height; ++y) {
    for (int i = 0; i < width; ++i) row[i] = grid[left + i][y];
    sink.WriteBytes({row.data(), static_cast<std::size_t>(width)});
  }
}

void WritePictureFile(ByteSink& sink, const CellGrid& grid, int width, int height) {
  WriteCellBlock(sink, PictureFileHeader, grid, 1, 1, width, height);
}

}  // namespace zed
