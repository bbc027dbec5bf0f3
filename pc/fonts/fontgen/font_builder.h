#pragma once
// Turning Hershey glyphs into the linked font image format (font_image_format.h).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "image_format/font_image_format.h"
#include "pc/fonts/fontgen/jhf_reader.h"

namespace fontgen {

// Glyphs by character code; an empty slot is a character the font does not have.
using GlyphTable = std::array<std::optional<Glyph>, 256>;

// Hershey text faces list their glyphs in ASCII order from the space. The first 95 become
// codes 32..126; anything after them (the files close with a filler glyph) is not taken.
void PlaceAscii(GlyphTable& table, const std::vector<Glyph>& face);

// The code-page-866 letters А..я, Ё and ё, taken from the two Hershey Cyrillic files:
// `alphabetic` holds А..Щ and а..щ in alphabet order where ASCII has A..Z and a..z;
// `phonetic` holds the same face laid out by sound, and gives the six letters the first one
// lacks. Lower-case э and both Ё are put together from other glyphs.
void PlaceCyrillic(GlyphTable& table, const std::vector<Glyph>& alphabetic,
                   const std::vector<Glyph>& phonetic);

struct FaceMetrics {
  int number = 0;   // 2 Small, 4 Gothic, 5 Script
  int cellTop = 0;  // font units above the glyph origin that the text's top edge stands for
  std::array<int, pc::font_image::kSizes> scales{};  // per character size, 1/1000 px per unit
};

// The image bytes, CRC included. Codes between the lowest and highest present glyph that the
// face lacks are stored without strokes and with the width of the space. Throws
// std::runtime_error when the table is empty or a coordinate does not fit the format.
std::vector<std::uint8_t> EncodeFontImage(const FaceMetrics& metrics, const GlyphTable& table);

}  // namespace fontgen
