#pragma once
// Picture files spelt out byte by byte, for a test to put where a program reads them or to hold
// against what it wrote. The identification line is written out here rather than taken from the
// code under test, so that a change to it shows.
#include <string>
#include <string_view>

namespace testing_support {

inline constexpr std::string_view kPictureTitle = "ZEDcells 256 colors picture, ver 2.3";

// The identification line, the width and the height, each ended by CR LF, then `cells` in file
// order (row by row).
inline std::string PictureFile(int width, int height, std::string_view cells,
                               std::string_view title = kPictureTitle) {
  std::string bytes(title);
  bytes += "\r\n" + std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n";
  bytes += cells;
  return bytes;
}

// width x height cells in file order, each its own colour and never 0, so that a cleared cell
// shows; another `seed` gives another picture.
inline std::string PatternCells(int width, int height, int seed = 0) {
  std::string cells;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) cells += static_cast<char>(1 + (x * 7 + y * 13 + seed) % 250);
  return cells;
}

}  // namespace testing_support
