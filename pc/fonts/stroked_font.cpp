#include "pc/fonts/stroked_font.h"

#include <algorithm>
#include <cstring>

#include "image_format/checksum.h"
#include "image_format/font_image_format.h"
#include "image_format/little_endian.h"
#include "pc/private/raster.h"

namespace pc {
namespace {

namespace fi = font_image;
constexpr int kInvalidFont = -13;

// Font units to pixels, rounded to the nearest pixel (halves away from the cell's left/top).
int Scaled(int units, int scale) {
  // Rounded down. Moved up by a whole number of units first, the dividend is never negative,
  // so that the division is a plain one without a branch on the sign (which changes from point
  // to point within a glyph); the quotient then moves back down.
  constexpr std::uint64_t kShift = std::uint64_t{1} << 32;
  const std::int64_t v = std::int64_t{units} * scale + fi::kScaleUnit / 2;
  const std::uint64_t up = static_cast<std::uint64_t>(v) + kShift * fi::kScaleUnit;
  return static_cast<int>(up / fi::kScaleUnit - kShift);
}

std::int8_t Byte8(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int8_t>(b[at]);
}

}  // namespace

const StrokedFont::Glyph& StrokedFont::GlyphOf(std::uint8_t code) const {
  const int at = code - firstCode;
  if (at < 0 || at >= static_cast<int>(glyphs.size())) return missing_;
  return glyphs[static_cast<std::size_t>(at)];
}

const int* StrokedFont::PixelRows(int s) const {
  std::vector<int>& rows = pixelRows_[static_cast<std::size_t>(s)];
  if (rows.size() != points.size()) {
    rows.resize(points.size());
    const int scale = scales[static_cast<std::size_t>(s)];
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point p = points[i];
      rows[i] = p.x == fi::kPenUp ? 0 : Scaled(p.y - cellTop, scale);
    }
  }
  return rows.data();
}

int LoadFontImage(std::span<const std::uint8_t> image, StrokedFont& font) {
  if (image.size() < fi::ImageSize(0, 0)) return kInvalidFont;
  if (std::memcmp(image.data(), fi::kMagic, sizeof fi::kMagic) != 0) return kInvalidFont;
  const std::size_t body = image.size() - fi::kCrcSize;
  if (ReadLe32(image, body) != Crc32(image.first(body))) return kInvalidFont;
  if (ReadLe16(image, fi::kVersionAt) != fi::kVersion) return kInvalidFont;

  const int first = ReadLe16(image, fi::kFirstAt);
  const std::size_t count = ReadLe16(image, fi::kCountAt);
  const std::size_t pointCount = ReadLe32(image, fi::kPointCountAt);
  if (count == 0 || first + count > 256) return kInvalidFont;
  if (pointCount > image.size() || image.size() != fi::ImageSize(count, pointCount))
    return kInvalidFont;

  StrokedFont f;
  f.number = ReadLe16(image, fi::kNumberAt);
  f.firstCode = first;
  f.cellTop = static_cast<std::int16_t>(ReadLe16(image, fi::kCellTopAt));
  for (int s = 0; s < fi::kSizes; ++s) {
    f.scales[s] = ReadLe16(image, fi::kScalesAt + 2 * static_cast<std::size_t>(s));
    if (f.scales[s] == 0) return kInvalidFont;
  }

  std::size_t at = fi::kHeaderSize;
  f.glyphs.resize(count);
  for (StrokedFont::Glyph& g : f.glyphs) {
    g.firstPoint = ReadLe16(image, at);
    g.pointCount = ReadLe16(image, at + 2);
    g.left = Byte8(image, at + 4);
    g.right = Byte8(image, at + 5);
    at += fi::kGlyphEntrySize;
    if (std::size_t{g.firstPoint} + g.pointCount > pointCount || g.right < g.left)
      return kInvalidFont;
  }
  f.points.resize(pointCount);
  for (StrokedFont::Point& p : f.points) {
    p = {Byte8(image, at), Byte8(image, at + 1)};
    at += fi::kPointSize;
    // A pen lift uses both bytes; half of one is damage.
    if ((p.x == fi::kPenUp) != (p.y == fi::kPenUp)) return kInvalidFont;
  }

  if (first <= ' ' && ' ' < first + static_cast<int>(count)) {
    const StrokedFont::Glyph& space = f.glyphs[static_cast<std::size_t>(' ' - first)];
    f.missing_ = {0, 0, space.left, space.right};
  }
  font = std::move(f);
  return font.number;
}

namespace {

// Calls segment(x1, y1, x2, y2) for every stroke of the text, in screen pixels; a dot is a
// segment of length zero.
template <class Segment>
void TraceStrokedText(const StrokedFont& font, int size, int x, int y, std::string_view text,
                      Segment segment) {
  const int sizeIndex = std::clamp(size, 0, fi::kSizes - 1);
  const int scale = font.scales[static_cast<std::size_t>(sizeIndex)];
  const int* const rows = font.PixelRows(sizeIndex);
  // The pen advances in font units and every point is scaled from the start of the text, so
  // rounding never accumulates along a line.
  int pen = 0;
  // Held in locals: the segments store bytes, which may alias the font as far as the compiler
  // knows, and would make it load these again after every segment.
  const StrokedFont::Point* const points = font.points.data();
  for (char ch : text) {
    const StrokedFont::Glyph& g = font.GlyphOf(static_cast<std::uint8_t>(ch));
    const int originX = pen - g.left;
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (std::size_t i = g.firstPoint, end = i + g.pointCount; i < end; ++i) {
      const StrokedFont::Point p = points[i];
      if (p.x == fi::kPenUp) {
        penDown = false;
        continue;
      }
      const int px = x + Scaled(originX + p.x, scale);
      const int py = y + rows[i];
      // A stroke of a single point is a dot: a line of length zero.
      const bool single = !penDown && (i + 1 == end || points[i + 1].x == fi::kPenUp);
      if (penDown || single) segment(penDown ? lastX : px, penDown ? lastY : py, px, py);
      lastX = px;
      lastY = py;
      penDown = true;
    }
    pen += g.right - g.left;
  }
}

// A line never leaves the box of its two ends.
PixelRect SegmentBox(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

void DrawStrokedText(Screen& screen, const StrokedFont& font, int size, int x, int y,
                     std::string_view text, std::uint8_t color) {
  // One area for the whole text: the bounds of every point drawn.
  PixelRect area = kNoPixels;
  std::uint8_t* const pixels = screen.Pixels();
  TraceStrokedText(font, size, x, y, text, [&](int x1, int y1, int x2, int y2) {
    DrawLinePixels(pixels, x1, y1, x2, y2, color);
    area.Include(SegmentBox(x1, y1, x2, y2));
  });
  if (area.x1 <= area.x2) MarkOnScreenPart(screen, area);
}

PixelRect StrokedTextBox(const StrokedFont& font, int size, int x, int y, std::string_view text) {
  PixelRect box = kNoPixels;
  TraceStrokedText(font, size, x, y, text, [&](int x1, int y1, int x2, int y2) {
    box.Include(SegmentBox(x1, y1, x2, y2));
  });
  return box.x1 <= box.x2 ? box : PixelRect{1, 1, 0, 0};
}

}  // namespace pc
