/*
 * Writes an 8-bit bitmap from front to back without seeking: the headers and palette are gathered
 * in one buffer and sent, then the rows follow one at a time, the last row first. The sizes in the
 * headers are worked out beforehand from the width and height, so the row loop must send exactly
 * stride * height bytes.
 */
#include "zedconv/bmp_writer.h"

#include <cstdint>
#include <vector>

#include "palette/palette.h"

namespace zed::conv {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40, kPalette = 256 * 4;
// 72 dots an inch, as pixels a metre.
constexpr std::uint32_t kPixelsPerMetre = 2835;

}  // namespace

void WriteBmp(picture::ByteSink& sink, ScaledRows& rows) {
  const std::uint32_t width = static_cast<std::uint32_t>(rows.width());
  const std::uint32_t height = static_cast<std::uint32_t>(rows.height());
  // Stored rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8, and a
  // width of 8 stays 8.
  const std::uint32_t stride = (width + 3) / 4 * 4;
  const std::uint32_t pixelsAt = kFileHeader + kInfoHeader + kPalette;
  std::vector<std::uint8_t> head;
  head.reserve(pixelsAt);
  head.push_back('B');
  head.push_back('M');
  Put32(head, pixelsAt + stride * height);
  Put32(head, 0);  // two reserved words
  Put32(head, pixelsAt);
  Put32(head, kInfoHeader);
  Put32(head, width);
  Put32(head, height);  // positive: the bottom row comes first
  Put16(head, 1);       // planes
  Put16(head, 8);       // bits a pixel
  Put32(head, 0);       // no compression
  Put32(head, stride * height);
  Put32(head, kPixelsPerMetre);
  Put32(head, kPixelsPerMetre);
  Put32(head, 256);  // colours in the palette
  Put32(head, 0);    // all of them matter
  // Blue comes first and a fourth byte of 0 last; pixelsAt counts on 256 such entries.
  for (const pc::Rgb& c : pc::DefaultPalette()) head.insert(head.end(), {c.b, c.g, c.r, 0});
  sink.WriteBytes(head);
  const std::uint8_t padding[3] = {};
  for (int y = rows.height() - 1; y >= 0; --y) {
    sink.WriteBytes({rows.Row(y), width});
    // stride - width is 0 to 3, so three bytes of padding are enough.
    sink.WriteBytes({padding, stride - width});
  }
}

}  // namespace zed::conv
