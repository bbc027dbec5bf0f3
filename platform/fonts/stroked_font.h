#pragma once
// Stroked fonts: the linked font images, their check at registration, and drawing text with them.
#include <cstdint>
#include <span>
#include <string_view>

#include "screen.h"

namespace pc {

// A font made ready for drawing from its image.
class StrokedFont {
 public:
  int number = 0;
};

// Checks a linked font image. On success returns the font number it carries (2 Small, 4 Gothic,
// 5 Script) and makes `font` ready; a damaged image gives -13 (invalid font file).
int LoadFontImage(std::span<const std::uint8_t> image, StrokedFont& font);

// Text with its top-left at (x, y), horizontal, in the scale of character size `size`.
void DrawStrokedText(Screen& screen, const StrokedFont& font, int size, int x, int y,
                     std::string_view text, std::uint8_t color);

// The 8 x 8 bitmap font (font 0); size n draws each dot as n x n pixels (0 counts as 1).
void DrawBitmapText(Screen& screen, int size, int x, int y, std::string_view text,
                    std::uint8_t color);

}  // namespace pc
