#include "picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dos_byte_stream.h"
#include "scratch_directory.h"

namespace {

using namespace zed;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Crlf(const std::string& line) { return line + "\r\n"; }

std::string Written(const CellGrid& grid, int width, int height) {
  MemorySink sink;
  WritePictureFile(sink, grid, width, height);
  return AsText(sink.bytes());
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
