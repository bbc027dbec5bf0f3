#include "zedconv/pcx_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "palette/palette.h"

namespace zed::conv {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr int kLongestRun = 63;

void Put16(std::uint8_t* at, int v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

std::array<std::uint8_t, kHeaderSize> Header(int width, int height, int bytesPerLine) {
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = 0x0A;  // the maker's mark
  h[1] = 5;     // version 5: the 256-colour palette at the end
  h[2] = 1;     // run-length coded
  h[3] = 8;     // bits a pixel
  Put16(&h[8], width - 1);
  Put16(&h[10], height - 1);
  Put16(&h[12], 72);  // dots an inch
  Put16(&h[14], 72);
  for (int i = 0; i < 16; ++i) {
    const pc::Rgb c = pc::DefaultPalette()[static_cast<std::size_t>(i)];
    h[16 + 3 * i] = c.r;
    h[17 + 3 * i] = c.g;
    h[18 + 3 * i] = c.b;
  }
  h[65] = 1;  // planes
  Put16(&h[66], bytesPerLine);
  Put16(&h[68], 1);  // a colour palette
  return h;
}

// One scan line: runs of up to 63 equal bytes as a count byte (0xC0 + n) and the value; a single
// byte as itself, unless its two high bits are set, which would make it a count.
void EncodeLine(const std::uint8_t* line, int length, std::vector<std::uint8_t>& out) {
  out.clear();
  for (int i = 0; i < length;) {
    const std::uint8_t v = line[i];
    int n = 1;
    while (i + n < length && n < kLongestRun && line[i + n] == v) ++n;
    if (n > 1 || (v & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | n));
    out.push_back(v);
    i += n;
  }
}

}  // namespace

void WritePcx(picture::ByteSink& sink, ScaledRows& rows) {
  const int width = rows.width();
  const int bytesPerLine = width + width % 2;  // an even count, as the format asks
  sink.WriteBytes(Header(width, rows.height(), bytesPerLine));
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine), 0);
  std::vector<std::uint8_t> coded;
  coded.reserve(line.size() * 2);
  for (int y = 0; y < rows.height(); ++y) {
    std::copy_n(rows.Row(y), width, line.begin());
    EncodeLine(line.data(), bytesPerLine, coded);
    sink.WriteBytes(coded);
  }
  std::vector<std::uint8_t> palette = {0x0C};
  for (const pc::Rgb& c : pc::DefaultPalette()) palette.insert(palette.end(), {c.r, c.g, c.b});
  sink.WriteBytes(palette);
}

}  // namespace zed::conv
