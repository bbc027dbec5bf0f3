#include "picture/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "picture/dos_byte_stream.h"
#include "tests/support/hostile_files.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace zed::picture;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Crlf(const std::string& line) { return line + "\r\n"; }

std::string Written(const CellGrid& grid, int width, int height) {
  MemorySink sink;
  WritePictureFile(sink, grid, width, height);
  return AsText(sink.bytes());
}

TEST(PictureGrid, IsColumnAfterColumnWith242RowsEach) {
  PictureModel p;
  p.PictureGrid[3][7] = 99;
  p.PictureGrid[240][240] = 5;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p.PictureGrid);
  EXPECT_EQ(bytes[242 * 3 + 7], 99);
  EXPECT_EQ(bytes[242 * 240 + 240], 5);
  EXPECT_EQ(sizeof(p.PictureGrid), 242u * 242u);
}

TEST(PictureFileTest, IdentificationTextsAreThirtySixCharactersApart) {
  EXPECT_EQ(PictureFileHeader.size(), 36u);
  EXPECT_EQ(ClipboardFileHeader.size(), 36u);
  EXPECT_NE(PictureFileHeader, ClipboardFileHeader);
}

TEST(PictureFileTest, TwoByOnePictureIsTheFortySixBytesOfTheExample) {
  CellGrid grid{};
  grid[1][1] = 5;
  grid[2][1] = 13;
  grid[3][1] = 99;  // beyond the width: not stored
  grid[1][2] = 98;  // beyond the height
  const std::string file = Written(grid, 2, 1);
  ASSERT_EQ(file.size(), 46u);
  EXPECT_EQ(file.substr(0, 36), PictureFileHeader);
  EXPECT_EQ(file.substr(36), std::string("\r\n2\r\n1\r\n\x05\x0D"));
}

TEST(PictureFileTest, FileSizeFollowsTheDigitsOfTheSizes) {
  struct Case {
    int width, height;
    std::size_t bytes;
  } cases[] = {{1, 1, 45}, {240, 240, 57'648}, {10, 9, 38 + 4 + 3 + 90}, {240, 1, 38 + 5 + 3 + 240}};
  CellGrid grid{};
  for (const Case& c : cases) {
    const std::string file = Written(grid, c.width, c.height);
    EXPECT_EQ(file.size(), c.bytes) << c.width << " x " << c.height;
    EXPECT_EQ(file.substr(38, file.size() - 38 - c.width * c.height),
              Crlf(std::to_string(c.width)) + Crlf(std::to_string(c.height)));
  }
}

TEST(PictureFileTest, CellsAreWrittenRowByRowFromTheTopLeft) {
  CellGrid grid{};
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 2; ++y) grid[x][y] = static_cast<std::uint8_t>(10 * y + x);
  EXPECT_EQ(Written(grid, 3, 2).substr(44), std::string("\x0B\x0C\x0D\x15\x16\x17"));
}

TEST(PictureFileTest, BlockWriterWritesTheClipboardLayoutOfABlockInsideTheGrid) {
  CellGrid grid{};
  grid[7][4] = 5;
  grid[8][4] = 0;
  grid[7][5] = 26;  // the row below the block
  MemorySink sink;
  WriteCellBlock(sink, ClipboardFileHeader, grid, 7, 4, 2, 1);
  const std::string file = AsText(sink.bytes());
  ASSERT_EQ(file.size(), 46u);
  EXPECT_EQ(file, std::string(ClipboardFileHeader) + "\r\n2\r\n1\r\n" + std::string("\x05\x00", 2));

  MemorySink tall;
  WriteCellBlock(tall, ClipboardFileHeader, grid, 7, 4, 1, 2);
  EXPECT_EQ(AsText(tall.bytes()).substr(44), std::string("\x05\x1A"));
}

// Every byte value as a cell, the line-end bytes also as the very first and very last cell.
TEST(PictureFileTest, EveryByteValueSurvivesWriteAndRead) {
  for (std::uint8_t edge : {std::uint8_t{0}, std::uint8_t{10}, std::uint8_t{13}, std::uint8_t{26}}) {
    CellGrid grid{};
    for (int k = 0; k < 256; ++k) grid[k % 16 + 1][k / 16 + 1] = static_cast<std::uint8_t>(k);
    grid[1][1] = edge;
    grid[16][16] = edge;
    MemorySink sink;
    WritePictureFile(sink, grid, 16, 16);

    MemorySource source(sink.bytes());
    const PictureHeader header = ReadPictureHeader(source);
    EXPECT_EQ(header.title, PictureFileHeader);
    ASSERT_EQ(header.width, 16);
    ASSERT_EQ(header.height, 16);
    CellGrid back{};
    const CellsRead read = ReadPictureCells(source, 16, 16, back);
    EXPECT_EQ(read.fromData, 256);
    EXPECT_EQ(back, grid) << "edge cell " << int(edge);
    EXPECT_EQ(source.PeekByte(), std::nullopt);
  }
}

// The readers' tolerance: what the viewer's reading (line 1 as the title) and the editor's
// (line 1 skipped) make of each file, and the cells that follow.
TEST(PictureFileTest, ReadersToleranceTable) {
  struct Case {
    const char* what;
    std::string file;
    std::string title;
    std::int32_t width, height;
    std::string cells;  // the first width x height cells, file order (small pictures only)
    std::int64_t fromData;
  };
  const std::string longLine(300, 'A');
  const Case cases[] = {
      {"well formed", "T\r\n2\r\n1\r\n\x05\x0D", "T", 2, 1, "\x05\x0D", 2},
      {"empty line 1", "\r\n1\r\n1\r\n\x07", "", 1, 1, "\x07", 1},
      {"blank before a number", "T\r\n  3\r\n 1\r\nabc", "T", 3, 1, "abc", 3},
      {"blank after a number", "T\r\n3 \r\n1\r\nabc", "T", 0, 1, "", 0},
      {"letters", "T\r\nabc\r\n1\r\n", "T", 0, 1, "", 0},
      {"signs and hex", "T\r\n+2\r\n$1\r\nxy", "T", 2, 1, "xy", 2},
      {"cut short after line 3", "T\r\n2\r\n2\r\n", "T", 2, 2, "\x1A\x1A\x1A\x1A", 0},
      {"cut short inside the cells", "T\r\n2\r\n2\r\n\x05", "T", 2, 2, "\x05\x1A\x1A\x1A", 1},
      {"extra bytes after the cells", "T\r\n1\r\n2\r\nabcdef", "T", 1, 2, "ab", 2},
      {"LF-only line ends", "T\n5\r\n1\r\n1\r\nq", "T\n5", 1, 1, "q", 1},
      {"LF before a number", "T\r\n\n4\r\n1\r\n", "T", 0, 1, "", 0},
      {"CR not followed by LF", "T\r\r\n7\r\n", "T", 0, 7, "", 0},
      {"300-character line 1", longLine + "\r\n3\r\n1\r\nabc", std::string(255, 'A'), 3, 1, "abc", 3},
      {"SUB in line 1", "AB\x1A" "CD\r\n2\r\n2\r\n", "AB", 0, 0, "", 0},
      {"SUB in line 2", "T\r\n4\x1A\r\n2\r\n", "T", 4, 0, "", 0},
      // The data reader takes the SUB that ended line 3 as a cell.
      {"SUB in line 3", "T\r\n2\r\n1\x1A\x05", "T", 2, 1, "\x1A\x05", 2},
      {"empty file", "", "", 0, 0, "", 0},
      {"negative sizes", "T\r\n-3\r\n2\r\nab", "T", -3, 2, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySource viewer(c.file);
    const PictureHeader header = ReadPictureHeader(viewer);
    EXPECT_EQ(header.title, c.title);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);

    MemorySource editor(c.file);
    SkipTextLine(editor);
    EXPECT_EQ(ReadNumberLine(editor), c.width);
    EXPECT_EQ(ReadNumberLine(editor), c.height);
    EXPECT_EQ(editor.position(), viewer.position());

    CellGrid grid{};
    const CellsRead read = ReadPictureCells(viewer, header.width, header.height, grid);
    EXPECT_EQ(read.fromData, c.fromData);
    std::string cells;
    for (int y = 1; y <= header.height; ++y)
      for (int x = 1; x <= header.width; ++x) cells += static_cast<char>(grid[x][y]);
    EXPECT_EQ(cells, c.cells);
    for (char b : c.cells) EXPECT_TRUE(read.colorsSeen.test(static_cast<std::uint8_t>(b)));
    EXPECT_EQ(read.colorsSeen.count(), std::set<char>(c.cells.begin(), c.cells.end()).size());
  }
}

TEST(PictureFileTest, LineAndDataReadersAtTheEndOfTheData) {
  MemorySource source(std::string_view("X\x1A" "Y"));
  EXPECT_EQ(ReadTextLine(source), "X");
  EXPECT_EQ(ReadTextLine(source), "");  // the SUB stays
  EXPECT_EQ(ReadTextLine(source), "");
  EXPECT_EQ(ReadDataByte(source), 26);  // the SUB itself, now taken
  EXPECT_EQ(ReadDataByte(source), 'Y');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadDataByte(source), kEndOfDataByte);
  EXPECT_EQ(ReadTextLine(source), "");
  EXPECT_EQ(source.position(), 3u);
}

// Sizes no editor writes: the reader stores only what fits the grid, never touches its spare
// row and column 0, and stops at the end of the data.
TEST(PictureFileTest, HostileSizesReadOnlyWhatTheDataHoldsAndStayInsideTheGrid) {
  struct Case {
    std::int32_t width, height;
    std::size_t dataBytes;
  } cases[] = {{2147483647, 2147483647, 1000}, {300, 3, 650}, {241, 241, 241 * 241 + 5}, {5, 2147483647, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string data(c.dataBytes, '\0');
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<char>(k % 200 + 30);
    MemorySource source(data);
    CellGrid grid;
    for (auto& column : grid) column.fill(0xEE);
    const CellsRead read = ReadPictureCells(source, c.width, c.height, grid);

    const std::int64_t total = std::int64_t{c.width} * c.height;
    EXPECT_EQ(read.fromData, std::min<std::int64_t>(total, data.size()));
    EXPECT_EQ(read.colorsSeen.test(26), total > std::int64_t(data.size()));
    for (int i = 0; i < kGridSide; ++i) {
      ASSERT_EQ(grid[0][i], 0xEE);
      ASSERT_EQ(grid[i][0], 0xEE);
    }
    for (std::int64_t y = 1; y < kGridSide; ++y) {
      for (std::int64_t x = 1; x < kGridSide; ++x) {
        const std::int64_t k = (y - 1) * c.width + (x - 1);
        std::uint8_t want = 0xEE;
        if (x <= c.width && y <= c.height)
          want = k < std::int64_t(data.size()) ? std::uint8_t(data[k]) : kEndOfDataByte;
        ASSERT_EQ(grid[x][y], want) << x << ", " << y;
      }
    }
  }
}

// The DOS file adapters with an explicit directory: no machine is running here.
TEST(PictureFileTest, PictureGoesThroughDosFilesWithoutAMachine) {
  const testing_support::ScratchDirectory scratch("zed-pic");
  const std::filesystem::path& dir = scratch.dir;
  CellGrid grid{};
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y) grid[x][y] = static_cast<std::uint8_t>(x * 7 + y);
  {
    pc::DosFile file;
    ASSERT_TRUE(file.Create(dir, "PIC.ZED"));
    DosFileSink sink(file);
    WritePictureFile(sink, grid, 240, 240);
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "PIC.ZED"), 57'648u);
  {
    pc::DosFile file;
    ASSERT_TRUE(file.OpenForReading(dir, "pic.zed"));
    DosFileSource source(file);
    const PictureHeader header = ReadPictureHeader(source);
    EXPECT_EQ(header.title, PictureFileHeader);
    CellGrid back{};
    EXPECT_EQ(ReadPictureCells(source, header.width, header.height, back).fromData, 57'600);
    EXPECT_EQ(back, grid);
    EXPECT_EQ(ReadDataByte(source), kEndOfDataByte);
    EXPECT_TRUE(file.Close());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

// --- bounds: lines, holes, and reading no more than the count needs -------------------------

// No line is looked at beyond 64 KiB: one of exactly that length is read as any other; one byte
// more and the line takes the rest of the data with it, without it being read.
TEST(PictureFileTest, LinesAreReadUpTo64KiBAndALongerOneTakesTheRestOfTheData) {
  const std::string k64(kMaxLineLength, 'T');
  const std::string cells = "\x05\x06\x07\x08";
  struct Case {
    const char* what;
    std::string file;
    std::string title;
    std::int32_t width, height;
    bool tooLong;
  } cases[] = {
      {"line 1 of 64 KiB", k64 + "\r\n2\r\n2\r\n" + cells, k64.substr(0, 255), 2, 2, false},
      {"line 1 one byte longer", k64 + "T\r\n2\r\n2\r\n" + cells, k64.substr(0, 255), 0, 0, true},
      {"line 1 without any CR", k64 + k64 + k64, k64.substr(0, 255), 0, 0, true},
      {"line 3 of 64 KiB (a trailing blank: 0)", "t\r\n2\r\n2" + std::string(kMaxLineLength - 1, ' ') + "\r\n" + cells,
       "t", 2, 0, false},
      {"line 3 one byte longer", "t\r\n2\r\n2" + std::string(kMaxLineLength, ' ') + "\r\n" + cells, "t", 2, 0,
       true},
      {"a SUB right after 64 KiB ends the line", k64 + "\x1A" + k64, k64.substr(0, 255), 0, 0, false},
      {"an LF is no line end", k64 + "\n\r\n2\r\n2\r\n", k64.substr(0, 255), 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySource viewer(c.file);
    const PictureHeader header = ReadPictureHeader(viewer);
    EXPECT_EQ(header.title, c.title);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.tooLong, c.tooLong);
    const std::size_t afterHeader = viewer.position();
    // Past a too long line nothing is left: no cell of the file is read as one.
    if (c.tooLong) {
      EXPECT_EQ(viewer.position(), c.file.size());
    } else if (c.height == 2) {
      EXPECT_EQ(ReadDataByte(viewer), 5);
    }

    // The editor's reading sees the same: line 1 skipped, the number lines.
    MemorySource editor(c.file);
    bool tooLong = false;
    SkipTextLine(editor, &tooLong);
    ReadNumberLine(editor, &tooLong);
    EXPECT_EQ(ReadNumberLine(editor, &tooLong), c.height);
    EXPECT_EQ(tooLong, c.tooLong);
    EXPECT_EQ(editor.position(), afterHeader);
  }
}

// A source that plays a huge sparse file: `head`, then up to `length` bytes that are a hole
// (known zeros) or, with `fill`, data of that one byte that must be read. It counts what was
// read, so that a reader that reads its way through 100 GiB shows.
class LongSource final : public ByteSource {
 public:
  LongSource(std::string head, std::uint64_t length, std::optional<std::uint8_t> fill = {})
      : head_(std::move(head)), length_(length), fill_(fill) {}
  std::optional<std::uint8_t> PeekByte() override {
    if (pos_ >= length_) return std::nullopt;
    return pos_ < head_.size() ? static_cast<std::uint8_t>(head_[pos_]) : fill_.value_or(0);
  }
  std::optional<std::uint8_t> ReadByte() override {
    const auto b = PeekByte();
    if (b) ++pos_, ++read_;
    return b;
  }
  std::size_t ReadBytes(std::span<std::uint8_t> out) override {
    std::size_t n = 0;
    while (n < out.size() && pos_ < length_ && pos_ < head_.size()) out[n++] = static_cast<std::uint8_t>(head_[pos_++]);
    const std::size_t more = static_cast<std::size_t>(std::min<std::uint64_t>(out.size() - n, length_ - pos_));
    std::fill_n(out.data() + n, more, fill_.value_or(0));
    pos_ += more;
    read_ += n + more;
    return n + more;
  }
  std::uint64_t SkipZeros(std::uint64_t limit) override {
    if (fill_ || pos_ < head_.size()) return 0;
    const std::uint64_t n = std::min(limit, length_ - pos_);
    pos_ += n;
    return n;
  }
  std::uint64_t SkipBytes(std::uint64_t count) override {
    const std::uint64_t n = std::min(count, length_ - pos_);
    pos_ += n;
    return n;
  }
  void SkipToEnd() override { pos_ = length_; }
  std::uint64_t read() const { return read_; }
  std::uint64_t position() const { return pos_; }

 private:
  std::string head_;
  std::uint64_t length_;
  std::optional<std::uint8_t> fill_;
  std::uint64_t pos_ = 0, read_ = 0;
};

std::string AllColors() {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  return bytes;
}

// The count of colours stays exact while reading only what can change it or the grid: a hole is
// passed (its cells colour 0), and once every colour has been seen only the cells the grid holds
// are read.
TEST(PictureFileTest, CellsPassHolesAndWhatCannotChangeTheCount) {
  constexpr std::uint64_t k100G = 100ull << 30;
  constexpr std::int32_t kHuge = 2147483647;
  constexpr std::uint64_t kLittle = 1 << 20;  // what "read almost nothing" allows
  struct Case {
    const char* what;
    std::string head;  // cells from the start
    std::optional<std::uint8_t> fill;
    std::int32_t width, height;
    std::set<int> colors;
    bool skipped;  // passed unread once every colour was seen
  } cases[] = {
      {"the largest sizes over a 100 GiB hole", "", {}, kHuge, kHuge, {0, 26}, false},
      {"a 40 x 40 picture before a 100 GiB hole", "", {}, 40, 40, {0}, false},
      {"every colour, then 100 GiB of data, one row", AllColors(), 7, kHuge, 1, {}, true},
      {"every colour, then 100 GiB of data, 241 wide", AllColors(), 7, 241, kHuge, {}, true},
      {"every colour, then 100 GiB of data, the largest sizes", AllColors(), 7, kHuge, kHuge, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LongSource source(c.head, k100G, c.fill);
    CellGrid grid;
    for (auto& column : grid) column.fill(0xEE);
    const CellsRead read = ReadPictureCells(source, c.width, c.height, grid);
    EXPECT_LT(source.read(), kLittle);
    std::set<int> colors;
    for (int i = 0; i < 256; ++i)
      if (read.colorsSeen[i]) colors.insert(i);
    if (c.colors.empty()) {
      EXPECT_TRUE(read.colorsSeen.all());
    } else {
      EXPECT_EQ(colors, c.colors);
    }
    EXPECT_EQ(read.skippedOnceAllSeen, c.skipped);
    // Every cell the grid holds is what the file has there.
    const std::int64_t lastX = std::min(c.width, kGridSide - 1), lastY = std::min(c.height, kGridSide - 1);
    for (std::int64_t y = 1; y <= lastY; ++y)
      for (std::int64_t x = 1; x <= lastX; ++x) {
        const std::uint64_t k = static_cast<std::uint64_t>((y - 1) * std::int64_t{c.width} + x - 1);
        const int want = k < c.head.size() ? static_cast<std::uint8_t>(c.head[k])
                         : k < k100G       ? c.fill.value_or(0)
                                           : kEndOfDataByte;
        ASSERT_EQ(grid[x][y], want) << x << ", " << y;
      }
    EXPECT_EQ(grid[0][1], 0xEE);  // the spare border stays
    EXPECT_EQ(grid[1][0], 0xEE);
  }
}

// A count that has to read a long way (100 GiB of one colour: any byte might be the next
// colour) reports its progress every few KiB, so that its caller can keep answering and leave.
TEST(PictureFileTest, ALongCountReportsItsProgressAndCanBeLeft) {
  struct Leave {};
  LongSource source("", 100ull << 30, 9);
  CellGrid grid{};
  int calls = 0;
  EXPECT_THROW(ReadPictureCells(source, 2147483647, 2147483647, grid,
                                [&] {
                                  if (++calls == 1000) throw Leave{};
                                }),
               Leave);
  EXPECT_EQ(calls, 1000);
  EXPECT_LE(source.read(), 1000u * pc::DosFile::kBufferSize) << "too far between two reports";
  EXPECT_EQ(grid[1][1], 9);
}

// The same over a real sparse file, through the DOS file: the hole is passed, not read.
TEST(PictureFileTest, ASparseFileOf100GiBIsReadThroughItsHoles) {
  const testing_support::ScratchDirectory scratch("zed-sparse");
  testing_support::PutSparse(scratch.dir / "S.ZED", "T\r\n2147483647\r\n2147483647\r\n\x05");
  pc::DosFile file;
  ASSERT_TRUE(file.OpenForReading(scratch.dir, "S.ZED"));
  DosFileSource source(file);
  const PictureHeader header = ReadPictureHeader(source);
  ASSERT_EQ(header.width, 2147483647);
  CellGrid grid{};
  const CellsRead read = ReadPictureCells(source, header.width, header.height, grid);
  EXPECT_EQ(read.fromData, static_cast<std::int64_t>(testing_support::kHundredGiB) - 27);
  EXPECT_EQ(read.colorsSeen.count(), 3u);  // 5, the hole's 0 and 26 past the end
  EXPECT_TRUE(read.colorsSeen[5] && read.colorsSeen[0] && read.colorsSeen[26]);
  EXPECT_EQ(grid[1][1], 5);
  EXPECT_EQ(grid[2][1], 0);
  EXPECT_TRUE(file.Close());
}
