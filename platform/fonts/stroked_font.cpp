// PLACEHOLDER until the font work lands: no font image is accepted and nothing is drawn.
#include "stroked_font.h"

namespace pc {

int LoadFontImage(std::span<const std::uint8_t>, StrokedFont&) { return -13; }

void DrawStrokedText(Screen&, const StrokedFont&, int, int, int, std::string_view, std::uint8_t) {}

}  // namespace pc
