#pragma once
// A block of cells as text: the clipboard file's bytes written so that they survive being
// copied and pasted as text between programs and machines (line ends changed, lines indented or
// re-wrapped, blanks at line ends dropped) and come back byte for byte.
//
// The text form of a clipboard file, line by line (each line ended by LF):
//
//   ZEDcells block
//   <the identification line>     the file's first line: bytes 33-126 but "%" as they are, a
//                                 blank as it is except at the start or the end of the line,
//                                 every other byte as "%" and two upper-case hexadecimal digits
//   <the width line>              as in the file: a number from 1 to 240
//   <the height line>             as in the file
//   <one line per row of cells>   each cell's colour as two upper-case hexadecimal digits, the
//                                 cells separated by one blank, the top row first
//
// Read back, lines may end in CR LF, LF or CR; blanks, tabs and no-break spaces at either end of
// a line are ignored, and so is any text before the "ZEDcells block" line and after the last
// cell. The cells may stand on any number of lines, separated by any such blanks, in either
// letter case; exactly width x height of them must come. A text of more than 4 MiB is none.
#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct BlockShape {
  int width = 0, height = 0;
};

// The block's size when `file` is a clipboard file as a cut writes it: an identification line
// of at most 255 bytes (no CR, LF or SUB), a width and a height line each a number from 1 to
// 240 in plain digits, every line ended by CR LF, then exactly width x height cell bytes.
std::optional<BlockShape> CutBlockShape(std::string_view file);

// The text form of such a file; empty when `file` is not one.
std::string ClipboardTextOf(std::string_view file);

// The clipboard file that `text` is the text form of; nothing when it is none.
std::optional<std::string> ClipboardFileOfText(std::string_view text);

}  // namespace pc
