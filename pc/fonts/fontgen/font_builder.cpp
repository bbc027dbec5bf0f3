/*
 * Collects glyphs in a table indexed by character code and serialises that table into one font
 * image. PlaceAscii and PlaceCyrillic fill separate code ranges, so they may run in either order,
 * but EncodeFontImage must come after them because it reads the table as it stands. It gathers
 * glyph entries and points in two byte vectors, since the point count is known only at the end,
 * then lays out header, entries, points and CRC.
 */
#include "pc/fonts/fontgen/font_builder.h"

#include <stdexcept>
#include <string>

#include "image_format/checksum.h"
#include "image_format/little_endian.h"

namespace fontgen {
namespace {

namespace fi = pc::font_image;

constexpr int kFirstAscii = 32;
constexpr int kAsciiGlyphs = 95;  // space .. tilde

const Glyph& FaceGlyph(const std::vector<Glyph>& face, int asciiCode) {
  // For a code below 32 the cast wraps to a huge index; the first half of the test rejects it
  // before any use.
  const std::size_t at = static_cast<std::size_t>(asciiCode - kFirstAscii);
  if (asciiCode < kFirstAscii || at >= face.size())
    throw std::runtime_error("Cyrillic face has no glyph in the place of code " +
                             std::to_string(asciiCode));
  return face[at];
}

// A capital squeezed onto the x-height (caps stand on -12..9, small letters on -5..9), for the
// one small letter the faces lack.
Glyph LowerFromCapital(const Glyph& capital) {
  Glyph g = capital;
  // Maps 21 units of height onto 14, rounded to nearest by the + 1: y -12 gives -5, y -2 gives -5
  // + 21 / 3 = 2, and y 9 stays 9, so the letter keeps its baseline. The x values and edges stay
  // as they are.
  for (Stroke& s : g.strokes)
    for (Point& p : s) p.y = -5 + ((p.y + 12) * 2 + 1) / 3;
  return g;
}

// Two dots above a letter, as small closed squares.
Glyph WithDiaeresis(const Glyph& base, int leftDotX, int rightDotX, int dotTop) {
  Glyph g = base;
  for (int x : {leftDotX, rightDotX})
    g.strokes.push_back({{x, dotTop}, {x + 1, dotTop}, {x + 1, dotTop + 1}, {x, dotTop + 1},
                         {x, dotTop}});
  return g;
}

using pc::WriteLe16;
using pc::WriteLe32;

std::uint8_t Signed8(int v, const char* what, int code) {
  // Checked before the narrowing cast, which would otherwise wrap silently. -128 is refused too,
  // although int8_t could hold it.
  if (v < -127 || v > 127)
    throw std::runtime_error(std::string(what) + " of code " + std::to_string(code) +
                             " does not fit the image format");
  return static_cast<std::uint8_t>(static_cast<std::int8_t>(v));
}

}  // namespace

void PlaceAscii(GlyphTable& table, const std::vector<Glyph>& face) {
  // Tested before the first write, so a short face leaves the table untouched.
  if (face.size() < static_cast<std::size_t>(kAsciiGlyphs))
    throw std::runtime_error("face has " + std::to_string(face.size()) +
                             " glyphs, printable ASCII needs " + std::to_string(kAsciiGlyphs));
  for (int i = 0; i < kAsciiGlyphs; ++i) table[kFirstAscii + i] = face[i];
}

void PlaceCyrillic(GlyphTable& table, const std::vector<Glyph>& alphabetic,
                   const std::vector<Glyph>& phonetic) {
  // А..Щ at 128..153 and а..п at 160..175, р..щ at 224..233.
  for (int i = 0; i < 26; ++i) table[128 + i] = FaceGlyph(alphabetic, 'A' + i);
  // The small letters come in two runs because code page 866 puts box-drawing characters at
  // 176..223: 'p' lands on 175 and 'q' on 224.
  for (int i = 0; i < 16; ++i) table[160 + i] = FaceGlyph(alphabetic, 'a' + i);
  for (int i = 0; i < 10; ++i) table[224 + i] = FaceGlyph(alphabetic, 'q' + i);

  // Ъ Ы Ь Э Ю Я and ъ ы ь (э) ю я, where the phonetic layout keeps them.
  table[154] = FaceGlyph(phonetic, ']');
  table[155] = FaceGlyph(phonetic, '$');
  table[156] = FaceGlyph(phonetic, '_');
  table[157] = FaceGlyph(phonetic, 'C');
  table[158] = FaceGlyph(phonetic, 'U');
  table[159] = FaceGlyph(phonetic, '^');
  table[234] = FaceGlyph(phonetic, '|');
  table[235] = FaceGlyph(phonetic, '&');
  table[236] = FaceGlyph(phonetic, '~');
  table[237] = LowerFromCapital(FaceGlyph(phonetic, 'C'));
  table[238] = FaceGlyph(phonetic, 'u');
  table[239] = FaceGlyph(phonetic, '}');

  // Ё and ё: Е and е with two dots over the middle of the letter.
  table[240] = WithDiaeresis(FaceGlyph(alphabetic, 'F'), -4, 2, -16);
  // Е is the sixth letter, hence 'F' and 'f'. The small letter's dots span y -9..-8, above its top
  // at -5; the capital's span -16..-15, above -12.
  table[241] = WithDiaeresis(FaceGlyph(alphabetic, 'f'), -3, 2, -9);
}

std::vector<std::uint8_t> EncodeFontImage(const FaceMetrics& metrics, const GlyphTable& table) {
  int first = -1, last = -1;
  for (int c = 0; c < 256; ++c) {
    if (!table[c]) continue;
    if (first < 0) first = c;
    last = c;
  }
  if (first < 0) throw std::runtime_error("font has no glyphs");
  // Stays null when the table has no space; gaps then get both edges 0 and so no width.
  const Glyph* space = table[' '] ? &*table[' '] : nullptr;

  std::vector<std::uint8_t> points;
  std::vector<std::uint8_t> entries;
  // Gaps get an entry as well, because a reader finds a glyph by its code minus the first code.
  for (int c = first; c <= last; ++c) {
    // Counted in points, not bytes, as the entry stores it.
    const std::size_t start = points.size() / fi::kPointSize;
    int left = 0, right = 0;
    if (table[c]) {
      const Glyph& g = *table[c];
      left = g.left;
      right = g.right;
      bool firstStroke = true;
      for (const Stroke& s : g.strokes) {
        // Pen lifts go only between strokes and count as points: strokes of 3 and 2 points take 3
        // + 1 + 2 = 6. None is needed before the first, since drawing starts each glyph with the
        // pen up.
        if (!firstStroke) {
          points.push_back(static_cast<std::uint8_t>(fi::kPenUp));
          points.push_back(static_cast<std::uint8_t>(fi::kPenUp));
        }
        firstStroke = false;
        for (const Point& p : s) {
          points.push_back(Signed8(p.x, "x", c));
          points.push_back(Signed8(p.y, "y", c));
        }
      }
    } else if (space) {
      left = space->left;
      right = space->right;
    }
    const std::size_t count = points.size() / fi::kPointSize - start;
    // Both values go into 16-bit fields, so this must precede the casts below.
    if (start > 0xFFFF || count > 0xFFFF)
      throw std::runtime_error("stroke data of code " + std::to_string(c) + " too long");
    const std::size_t at = entries.size();
    entries.resize(at + fi::kGlyphEntrySize);
    WriteLe16(entries, at, static_cast<std::uint16_t>(start));
    WriteLe16(entries, at + 2, static_cast<std::uint16_t>(count));
    entries[at + 4] = Signed8(left, "left edge", c);
    entries[at + 5] = Signed8(right, "right edge", c);
  }

  const std::size_t glyphs = static_cast<std::size_t>(last - first + 1);
  const std::size_t pointCount = points.size() / fi::kPointSize;
  std::vector<std::uint8_t> image(fi::ImageSize(glyphs, pointCount));
  for (int i = 0; i < 8; ++i) image[i] = static_cast<std::uint8_t>(fi::kMagic[i]);
  WriteLe16(image, fi::kVersionAt, fi::kVersion);
  WriteLe16(image, fi::kNumberAt, static_cast<std::uint16_t>(metrics.number));
  WriteLe16(image, fi::kFirstAt, static_cast<std::uint16_t>(first));
  WriteLe16(image, fi::kCountAt, static_cast<std::uint16_t>(glyphs));
  // Stored as two's complement: a cell top of -21 becomes 0xFFEB, and LoadFontImage casts it back
  // through int16_t.
  WriteLe16(image, fi::kCellTopAt, static_cast<std::uint16_t>(static_cast<std::int16_t>(metrics.cellTop)));
  for (int s = 0; s < fi::kSizes; ++s)
    WriteLe16(image, fi::kScalesAt + 2 * static_cast<std::size_t>(s),
              static_cast<std::uint16_t>(metrics.scales[s]));
  WriteLe32(image, fi::kPointCountAt, static_cast<std::uint32_t>(pointCount));
  std::size_t at = fi::kHeaderSize;
  for (std::uint8_t b : entries) image[at++] = b;
  for (std::uint8_t b : points) image[at++] = b;
  // The CRC covers everything before it, so it is written last.
  const std::size_t body = image.size() - fi::kCrcSize;
  WriteLe32(image, body, pc::Crc32(std::span<const std::uint8_t>(image.data(), body)));
  return image;
}

}  // namespace fontgen
