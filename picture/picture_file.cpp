#include "picture/picture_file.h"

#include <algorithm>
#include <array>
#include <span>

#include "textutil/textutil.h"

namespace zed::picture {
namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;
constexpr std::uint8_t kSUB = 26;

// The cells a grid can hold along one side: 1..kGridSide - 1.
constexpr std::int64_t kLastStorable = kGridSide - 1;

// Cells are taken this many at a time: small enough for any stack (the browser's is 64 KiB).
constexpr std::size_t kCellChunk = 4096;

// Through the next CR and an LF right after it, `length` bytes of the line already taken. A SUB
// is left where it is: it ends every line that follows as well. A line that runs past
// kMaxLineLength ends the data: true.
bool DiscardRestOfLine(ByteSource& source, std::size_t length) {
  for (;;) {
    const auto b = source.PeekByte();
    if (!b || *b == kSUB) return false;
    if (*b == kCR) break;
    if (length >= kMaxLineLength) {
      source.SkipToEnd();
      return true;
    }
    source.ReadByte();
    ++length;
  }
  source.ReadByte();  // the CR
  if (source.PeekByte() == kLF) source.ReadByte();
  return false;
}

void NoteTooLong(bool tooLong, bool* flag) {
  if (tooLong && flag) *flag = true;
}

void WriteLine(ByteSink& sink, std::string_view text) {
  sink.WriteText(text);
  sink.WriteByte(kCR);
  sink.WriteByte(kLF);
}

// Where the cells of a width x height picture lie in file order (0-based), and which of them
// the grid holds: those before `gridEnd`, with x up to lastX and y up to lastY.
struct CellLayout {
  CellLayout(std::int64_t w, std::int64_t h)
      : width(w),
        total(w * h),
        lastX(std::min(w, kLastStorable)),
        lastY(std::min(h, kLastStorable)),
        gridEnd((lastY - 1) * w + lastX) {}

  // The first cell at or after k that the grid holds; gridEnd when there is none.
  std::int64_t NextGridCell(std::int64_t k) const {
    if (k >= gridEnd) return gridEnd;
    const std::int64_t rowStart = k / width * width;
    if (k - rowStart < lastX) return k;
    return rowStart + width;  // before gridEnd, so that row is held
  }
  // The end of the run of held cells that k (a held cell) begins: its row's last held cell + 1.
  std::int64_t GridRunEnd(std::int64_t k) const { return k / width * width + lastX; }

  std::int64_t width, total, lastX, lastY, gridEnd;
};

// Calls at(x, y, k) for each cell k in [from, to) that the grid holds. Bounded by the grid, not
// by the range.
template <typename At>
void ForEachGridCell(const CellLayout& l, std::int64_t from, std::int64_t to, At at) {
  to = std::min(to, l.gridEnd);
  if (from >= to) return;
  std::int64_t x = from % l.width + 1;
  for (std::int64_t y = from / l.width + 1; y <= l.lastY && (y - 1) * l.width < to; ++y, x = 1) {
    const std::int64_t rowStart = (y - 1) * l.width;
    const std::int64_t lastX = std::min(l.lastX, to - rowStart);
    for (; x <= lastX; ++x) at(x, y, rowStart + x - 1);
  }
}

void FillCells(CellGrid& grid, const CellLayout& l, std::int64_t from, std::int64_t to,
               std::uint8_t color) {
  ForEachGridCell(l, from, to, [&](std::int64_t x, std::int64_t y, std::int64_t) { grid[x][y] = color; });
}

void StoreCells(CellGrid& grid, const CellLayout& l, std::int64_t from,
                std::span<const std::uint8_t> bytes) {
  ForEachGridCell(l, from, from + static_cast<std::int64_t>(bytes.size()),
                  [&](std::int64_t x, std::int64_t y, std::int64_t k) { grid[x][y] = bytes[k - from]; });
}

// One reading of the cells, from the first to where nothing more can be learnt. Each step takes
// one kind of bytes: cells passed unread once every colour has been seen, a hole (zeros known
// without reading), or a chunk of data read.
class CellReading {
 public:
  CellReading(ByteSource& source, const CellLayout& layout, CellGrid& grid,
              const std::function<void()>& progress)
      : source_(source), layout_(layout), grid_(grid), progress_(progress) {}

  CellsRead Run() {
    while (k_ < layout_.total && !ended_ && !done_) {
      if (distinct_ == 256 && PassUnkeptCells()) continue;
      if (!SkipHole()) ReadChunk();
    }
    if (ended_) {
      Note(kEndOfDataByte);
      FillCells(grid_, layout_, k_, layout_.total, kEndOfDataByte);
    }
    result_.fromData = k_;
    for (int c = 0; c < 256; ++c) result_.colorsSeen[c] = seen_[c];
    return result_;
  }

 private:
  // Every colour seen: the cells the grid does not hold are passed by seeking, and the reading
  // is done after the grid's last cell. False when the next cell is one the grid holds.
  bool PassUnkeptCells() {
    const std::int64_t next = layout_.NextGridCell(k_);
    if (next >= layout_.gridEnd) {
      result_.skippedOnceAllSeen = true;
      done_ = true;
      return true;
    }
    if (next == k_) return false;
    result_.skippedOnceAllSeen = true;
    const std::uint64_t passed = source_.SkipBytes(static_cast<std::uint64_t>(next - k_));
    ended_ = passed < static_cast<std::uint64_t>(next - k_);
    k_ += static_cast<std::int64_t>(passed);
    return true;
  }

  // How far the next step may go: to the end of the cells, or once every colour has been seen
  // to the end of the run of held cells it starts in.
  std::int64_t StepEnd() const { return distinct_ == 256 ? layout_.GridRunEnd(k_) : layout_.total; }

  bool SkipHole() {
    const std::uint64_t zeros = source_.SkipZeros(static_cast<std::uint64_t>(StepEnd() - k_));
    if (zeros == 0) return false;
    Note(0);
    FillCells(grid_, layout_, k_, k_ + static_cast<std::int64_t>(zeros), 0);
    k_ += static_cast<std::int64_t>(zeros);
    return true;
  }

  void ReadChunk() {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(kCellChunk, StepEnd() - k_));
    const std::size_t got = source_.ReadBytes({chunk_.data(), wanted});
    // The byte loop only marks; the colours are counted once per chunk.
    for (std::size_t i = 0; i < got; ++i) seen_[chunk_[i]] = true;
    Recount();
    StoreCells(grid_, layout_, k_, {chunk_.data(), got});
    k_ += static_cast<std::int64_t>(got);
    ended_ = got < wanted;
    if (!ended_ && progress_) progress_();
  }

  void Note(std::uint8_t color) {
    seen_[color] = true;
    Recount();
  }
  void Recount() { distinct_ = static_cast<int>(std::count(seen_.begin(), seen_.end(), true)); }

  ByteSource& source_;
  const CellLayout layout_;
  CellGrid& grid_;
  const std::function<void()>& progress_;
  CellsRead result_;
  std::array<std::uint8_t, kCellChunk> chunk_;
  std::array<bool, 256> seen_{};
  int distinct_ = 0;
  std::int64_t k_ = 0;      // the next cell, in file order
  bool ended_ = false;      // the data ended before the cells did
  bool done_ = false;       // nothing more to learn
};

}  // namespace

std::string ReadTextLine(ByteSource& source, bool* tooLong) {
  std::string text;
  while (text.size() < kMaxLineText) {
    const auto b = source.PeekByte();
    if (!b || *b == kCR || *b == kSUB) break;
    source.ReadByte();
    text.push_back(static_cast<char>(*b));
  }
  NoteTooLong(DiscardRestOfLine(source, text.size()), tooLong);
  return text;
}

void SkipTextLine(ByteSource& source, bool* tooLong) {
  NoteTooLong(DiscardRestOfLine(source, 0), tooLong);
}

std::uint8_t ReadDataByte(ByteSource& source) {
  return source.ReadByte().value_or(kEndOfDataByte);
}

std::int32_t ReadNumberLine(ByteSource& source, bool* tooLong) {
  return textutil::TextToNumber(ReadTextLine(source, tooLong)).value;
}

std::optional<std::uint8_t> SettleFileSide(std::int32_t side) {
  if (side < 1 || side > kLargestFileSide) return std::nullopt;
  return static_cast<std::uint8_t>(std::min<std::int32_t>(side, kMaxSide));
}

PictureHeader ReadPictureHeader(ByteSource& source) {
  PictureHeader header;
  header.title = ReadTextLine(source, &header.tooLong);
  header.width = ReadNumberLine(source, &header.tooLong);
  header.height = ReadNumberLine(source, &header.tooLong);
  return header;
}

CellsRead ReadPictureCells(ByteSource& source, std::int32_t width, std::int32_t height,
                           CellGrid& grid, const std::function<void()>& progress) {
  if (width < 1 || height < 1) return {};
  return CellReading(source, CellLayout(width, height), grid, progress).Run();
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

}  // namespace zed::picture
