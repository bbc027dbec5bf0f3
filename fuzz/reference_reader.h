#pragma once
// The picture file's reading rules written out the plain way, one byte at a time over a vector
// with an index, to check the real readers (which take rows in chunks through a ByteSource)
// against.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "picture/picture_model.h"
#include "tests/textutil/text_to_number_reference.h"

namespace reference {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t Next() const { return bytes_[pos_]; }
  void Skip() { ++pos_; }
  std::size_t position() const { return pos_; }

  // Up to 255 bytes before the next CR or SUB; then through that CR and one LF after it. A SUB
  // stops both and stays. A line with more than 65536 bytes before its CR takes the rest of the
  // data with it, and sets tooLong.
  std::string TextLine() {
    std::string text;
    std::size_t length = 0;
    while (!AtEnd() && Next() != 13 && Next() != 26 && text.size() < 255) {
      text += static_cast<char>(Next());
      Skip();
      ++length;
    }
    while (!AtEnd() && Next() != 26) {
      const bool cr = Next() == 13;
      if (!cr && length == 65536) {
        pos_ = bytes_.size();
        tooLong = true;
        break;
      }
      Skip();
      ++length;
      if (cr) {
        if (!AtEnd() && Next() == 10) Skip();
        break;
      }
    }
    return text;
  }

  std::int32_t NumberLine() { return ReadNumber(TextLine()).value; }

  // Some line read so far was longer than any picture's.
  bool tooLong = false;

  std::uint8_t DataByte() {
    if (AtEnd()) return 26;
    const std::uint8_t b = Next();
    Skip();
    return b;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// What the cell reader must leave: every cell in file order, stored where the grid holds it.
// Past the end of the data every cell is 26, so the walk stops there and fills the rest of the
// grid's share of the picture.
struct CellReading {
  std::int64_t fromData = 0;
  bool seen[256] = {};
};

inline CellReading ReadCells(ByteReader& in, std::int64_t width, std::int64_t height,
                             zed::picture::CellGrid& grid) {
  CellReading r;
  if (width < 1 || height < 1) return r;
  constexpr std::int64_t last = zed::picture::kGridSide - 1;
  for (std::int64_t y = 1; y <= height; ++y)
    for (std::int64_t x = 1; x <= width; ++x) {
      if (in.AtEnd()) {
        r.seen[26] = true;
        for (std::int64_t fy = y; fy <= height && fy <= last; ++fy)
          for (std::int64_t fx = fy == y ? x : 1; fx <= width && fx <= last; ++fx) grid[fx][fy] = 26;
        return r;
      }
      const std::uint8_t b = in.DataByte();
      ++r.fromData;
      r.seen[b] = true;
      if (x <= last && y <= last) grid[x][y] = b;
    }
  return r;
}

}  // namespace reference
