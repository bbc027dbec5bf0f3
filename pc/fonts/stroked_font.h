#pragma once
// Stroked fonts: the linked font images, their check at registration, and drawing text with them.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "pc/pixel_rect.h"
#include "pc/screen.h"

namespace pc {

// A font made ready for drawing from its image (layout in font_image_format.h). It keeps its
// own copy, so the image need not outlive the registration.
class StrokedFont {
 public:
  struct Glyph {
    std::uint16_t firstPoint = 0;
    std::uint16_t pointCount = 0;  // 0: nothing to draw
    std::int8_t left = 0, right = 0;
  };
  struct Point {
    std::int8_t x, y;  // both kPenUp: lift the pen
  };

  int number = 0;
  int firstCode = 0;
  int cellTop = 0;
  std::array<int, 11> scales{};
  std::vector<Glyph> glyphs;  // codes firstCode .. firstCode + glyphs.size() - 1
  std::vector<Point> points;

  // The glyph of a character code; codes the font lacks take the width of the space.
  const Glyph& GlyphOf(std::uint8_t code) const;

  // Each point's row in pixels below the top of the character cell at size index `s` (0..10),
  // by point index (0 for a pen lift). Made at the size's first use: a row does not depend on
  // where along the text the glyph stands, unlike a column.
  const int* PixelRows(int s) const;

 private:
  friend int LoadFontImage(std::span<const std::uint8_t>, StrokedFont&);
  Glyph missing_;
  mutable std::array<std::vector<int>, 11> pixelRows_;
};

// Checks a linked font image. On success returns the font number it carries (2 Small, 4 Gothic,
// 5 Script) and makes `font` ready; a damaged image gives -13 (invalid font file).
int LoadFontImage(std::span<const std::uint8_t> image, StrokedFont& font);

// Text with its top-left at (x, y), horizontal, in the scale of character size `size` (sizes
// outside 0..10 draw as the nearest of them). (x, y) is the top of the font's character cell,
// not the top of the ink; strokes are one pixel wide and clip at the screen edge.
void DrawStrokedText(Screen& screen, const StrokedFont& font, int size, int x, int y,
                     std::string_view text, std::uint8_t color);

// The pixels DrawStrokedText would set for the same arguments, unclipped; empty when it sets none.
PixelRect StrokedTextBox(const StrokedFont& font, int size, int x, int y, std::string_view text);

// The 8 x 8 bitmap font (font 0); size n draws each dot as n x n pixels (0 counts as 1).
void DrawBitmapText(Screen& screen, int size, int x, int y, std::string_view text,
                    std::uint8_t color);

}  // namespace pc
