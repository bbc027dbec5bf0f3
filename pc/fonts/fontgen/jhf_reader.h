#pragma once
// Reading Hershey glyphs in the JHF text format.
//
// A record is a 5-character glyph number, a 3-character vertex count and that many vertex
// pairs of two characters each, every coordinate being the character's code minus 'R'. The
// first pair holds the left and right edges of the glyph; the pair " R" lifts the pen. Long
// records continue on the following lines.
#include <istream>
#include <string>
#include <vector>

namespace fontgen {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// One pen-down run of connected points.
using Stroke = std::vector<Point>;

struct Glyph {
  int left = 0, right = 0;
  std::vector<Stroke> strokes;
};

// All glyphs of a JHF stream in file order. Throws std::runtime_error naming the record for a
// malformed one (a bad count, a record cut short by the end of the file).
std::vector<Glyph> ReadJhf(std::istream& in);

// The same, from a file; the error names the path.
std::vector<Glyph> ReadJhfFile(const std::string& path);

}  // namespace fontgen
