#pragma once
// The picture file: three text lines ended by CR LF (identification text, width, height), then
// one byte per cell, row by row from the top, each row from the left. Nothing follows the last
// cell. The clipboard file has the same layout with its own identification text and the size of
// a cut block.
//
// Reading never fails on content: a file that ends early gives empty lines (which count as 0)
// and cells of colour 26. Opening, closing and device errors are the caller's, who owns the
// stream.
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "picture/byte_stream.h"
#include "picture/picture_model.h"

namespace zed::picture {

// Line 1 as the editor writes it, picture file and clipboard file; both 36 characters.
inline constexpr std::string_view PictureFileHeader = "ZEDcells 256 colors picture, ver 2.3";
inline constexpr std::string_view ClipboardFileHeader = "ZEDcells 256 colors picture, ver 2.1";

// What the data reader gives at and after the end of the data.
inline constexpr std::uint8_t kEndOfDataByte = 26;
// The longest text a line gives; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxLineText = 255;

// The most bytes a line may hold before its CR. A real picture's longest line is its 36
// characters of identification text; a reader looks no further than this for the end of a line,
// so that a file of any length (a huge one without a single CR) answers at once.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// One line: bytes up to the next CR or SUB (at most 255 of them), then everything through that
// CR and an LF right after it is skipped. A SUB is never taken, so once one is met every later
// line is empty. An LF alone is an ordinary byte of the line. At the end of the data: "".
//
// A line that runs on past kMaxLineLength bytes is taken to run to the end of the data, which is
// skipped without being read: every later line is empty and no cells follow. `tooLong` (when
// given) tells whether that happened; it is left alone otherwise, so one flag can collect a
// whole header's lines.
std::string ReadTextLine(ByteSource& source, bool* tooLong = nullptr);

// Skips one line as ReadTextLine ends it, keeping nothing (the editor's reading of line 1).
void SkipTextLine(ByteSource& source, bool* tooLong = nullptr);

// The next byte unchanged (CR, LF and SUB included); 26 at and after the end of the data.
std::uint8_t ReadDataByte(ByteSource& source);

// A line read with ReadTextLine as a number (TextToNumber); 0 when it is not one.
std::int32_t ReadNumberLine(ByteSource& source, bool* tooLong = nullptr);

struct PictureHeader {
  std::string title;     // line 1, at most 255 characters
  std::int32_t width;    // lines 2 and 3 as read, not clamped
  std::int32_t height;
  // One of the three lines ran past kMaxLineLength: no program wrote this file. The viewer
  // shows what it read; the editor refuses the file.
  bool tooLong = false;
};

// The largest side a file may give before the editor's clamp to 240: the format's sizes are
// 16-bit signed numbers, so a larger one is no size at all.
inline constexpr std::int32_t kLargestFileSide = 32767;

// A side read from a file as the editor takes it: 241 to 32767 become 240 (the rows of such a
// file then come out shifted); nothing when no picture can have it (below 1, above 32767).
std::optional<std::uint8_t> SettleFileSide(std::int32_t side);

// Reads lines 1 to 3 from the start of the file.
PictureHeader ReadPictureHeader(ByteSource& source);

// What a cell read found.
struct CellsRead {
  // Cells whose byte came from the data (read, or skipped as a hole); the rest of width x height
  // have colour 26 when the data ended early. Fewer too when every colour was seen early.
  std::int64_t fromData = 0;
  // Every colour among all width x height cells, those beyond the grid and the missing ones
  // (26) included.
  std::bitset<256> colorsSeen;
  // All 256 colours had been seen before the last cell: nothing more could be learnt from the
  // cells the grid does not hold, so they were passed without being read, and the reading ended
  // with the grid's last cell (fromData and the source's position end there too).
  bool skippedOnceAllSeen = false;
};

// Reads width x height cells in file order into grid[x][y] (1-based). Only the cells with x and
// y from 1 to kGridSide - 1 are stored; the others are read and dropped, so any width and height
// are safe. Reading stops at the end of the data: the cells left over get colour 26 where they
// fit the grid, without a loop over them. Nothing is read when a size is below 1. Bytes after
// the last cell are left unread.
//
// The count of colours stays exact, yet no more is read than it needs: a hole of a sparse file
// (SkipZeros) is passed, its cells colour 0, and once every colour has been seen only the cells
// the grid holds are read, the others passed by seeking. Only a file that large full of data
// that lacks some colour is read to the end of its cells; `progress`, when given, is called
// after every few KiB read so that its caller can keep answering (or give up by leaving the
// call: the cells are then partly read).
CellsRead ReadPictureCells(ByteSource& source, std::int32_t width, std::int32_t height,
                           CellGrid& grid, const std::function<void()>& progress = {});

// Writes a whole file: `headerText` and CR LF, the width and height lines, then the block of
// `width` x `height` cells whose top-left cell is grid[left][top], row by row. Sizes and corner
// must lie inside the grid (1..kGridSide - 1).
void WriteCellBlock(ByteSink& sink, std::string_view headerText, const CellGrid& grid, int left,
                    int top, int width, int height);

// The picture file of a `width` x `height` picture (1..240 each): WriteCellBlock with
// PictureFileHeader and the top-left cell (1, 1).
void WritePictureFile(ByteSink& sink, const CellGrid& grid, int width, int height);

}  // namespace zed::picture
