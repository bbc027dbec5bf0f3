/*
 * Turns JHF text into Glyph values. ReadJhf gathers one record at a time, joining lines until the
 * announced number of pairs is there, and only then calls DecodePairs, which indexes the text
 * without checks of its own. Errors carry the record number, and ReadJhfFile puts the path in
 * front.
 */
#include "pc/fonts/fontgen/jhf_reader.h"

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace fontgen {
namespace {

constexpr int kOrigin = 'R';
constexpr std::size_t kHeaderChars = 8;  // glyph number (5) and vertex count (3)

bool IsBlank(const std::string& line) {
  for (char c : line)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Spaces are kept, because one at the end of a line can be the first half of a " R" pair that
// continues on the next.
void StripLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
}

int ParseCount(const std::string& field, int record) {
  int count = 0;
  bool digits = false;
  for (char c : field) {
    // Only leading blanks pass: " 12" gives 12, while "1 2" throws.
    if (c == ' ' && !digits) continue;
    if (!std::isdigit(static_cast<unsigned char>(c)))
      throw std::runtime_error("record " + std::to_string(record) + ": bad vertex count '" +
                               field + "'");
    count = count * 10 + (c - '0');
    digits = true;
  }
  // At least one pair is required, since DecodePairs reads the edges unconditionally.
  if (!digits || count < 1)
    throw std::runtime_error("record " + std::to_string(record) + ": bad vertex count '" +
                             field + "'");
  return count;
}

Glyph DecodePairs(const std::string& pairs, int count) {
  Glyph g;
  // The pair "JZ", for example, gives edges -8 and 8.
  g.left = pairs[0] - kOrigin;
  g.right = pairs[1] - kOrigin;
  Stroke run;
  for (int i = 1; i < count; ++i) {
    const char a = pairs[2 * i], b = pairs[2 * i + 1];
    if (a == ' ' && b == 'R') {
      if (!run.empty()) g.strokes.push_back(std::move(run));
      // A moved-from vector has unspecified contents, so it is emptied before reuse.
      run.clear();
      continue;
    }
    run.push_back({a - kOrigin, b - kOrigin});
  }
  // The last stroke has no pen lift after it to store it.
  if (!run.empty()) g.strokes.push_back(std::move(run));
  return g;
}

}  // namespace

std::vector<Glyph> ReadJhf(std::istream& in) {
  std::vector<Glyph> glyphs;
  std::string line;
  int record = 0;
  while (std::getline(in, line)) {
    StripLineEnd(line);
    if (IsBlank(line)) continue;
    // Blank lines between records and continuation lines are not counted, so this is no line
    // number.
    ++record;
    if (line.size() < kHeaderChars)
      throw std::runtime_error("record " + std::to_string(record) + ": line too short");
    const int count = ParseCount(line.substr(5, 3), record);
    std::string pairs = line.substr(kHeaderChars);
    const std::size_t needed = 2 * static_cast<std::size_t>(count);
    while (pairs.size() < needed) {
      std::string more;
      if (!std::getline(in, more))
        throw std::runtime_error("record " + std::to_string(record) + ": " +
                                 std::to_string(count) + " pairs announced, file ends after " +
                                 std::to_string(pairs.size() / 2));
      StripLineEnd(more);
      pairs += more;
    }
    // Trailing blanks are tolerated; other surplus text means the count is wrong.
    if (pairs.size() > needed && !IsBlank(pairs.substr(needed)))
      throw std::runtime_error("record " + std::to_string(record) + ": more pairs than the " +
                               std::to_string(count) + " announced");
    glyphs.push_back(DecodePairs(pairs, count));
  }
  return glyphs;
}

std::vector<Glyph> ReadJhfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  try {
    return ReadJhf(in);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace fontgen
