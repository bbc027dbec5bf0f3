#pragma once
// A picture file read as the editor loads it, for the readers that live outside the programs
// (zedconv's thumbnails, other programs' image loaders): the same tolerance (any identification
// text, a side of 241 to 32767 read as 240, a file cut short filled with colour 26, bytes after
// the last cell ignored) and the same refusals (a side below 1 or above 32767, one of the first
// three lines running past kMaxLineLength).
#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/byte_stream.h"
#include "picture/picture_file.h"
#include "picture/picture_model.h"

namespace zed::picture {

// No reading ever goes further into a file than this: three lines of the longest the reader
// looks through, each with its CR LF, and the largest picture's cells. A reader fed a file in
// pieces may drop whatever comes later without changing what it loads.
inline constexpr std::size_t kMostBytesLoaded = 3 * (kMaxLineLength + 2) + kMaxSide * kMaxSide;

// Why a file does not load.
enum class LoadRefusal {
  None,
  LineTooLong,  // a header line runs past kMaxLineLength: no program wrote it
  BadWidth,     // the width line gives no side from 1 to 32767
  BadHeight,    // the height line, the same
};

struct LoadedPicture {
  LoadRefusal refusal = LoadRefusal::None;
  // The sides as the file gives them, and as the picture has them (1..240) once loaded.
  std::int32_t fileWidth = 0, fileHeight = 0;
  int width = 0, height = 0;
  // Cells whose byte came from the file; the rest of width x height have colour 26.
  std::int64_t cellsFromFile = 0;

  bool loaded() const { return refusal == LoadRefusal::None; }
};

// Why a refused file does not load, in a user's words ("its width is 0, not 1 to 32767"); empty
// for a file that loads.
std::string WhyNotLoaded(const LoadedPicture& p);

// Reads the file from its start into grid[1..width][1..height]. Refused: nothing in the grid
// is meant, and no cell was read.
LoadedPicture LoadPictureFile(ByteSource& source, CellGrid& grid);

}  // namespace zed::picture
