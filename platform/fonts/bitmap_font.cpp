// PLACEHOLDER until the font work lands.
#include "stroked_font.h"

namespace pc {

void DrawBitmapText(Screen&, int, int, int, std::string_view, std::uint8_t) {}

}  // namespace pc
