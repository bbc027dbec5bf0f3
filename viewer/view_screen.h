#pragma once
// The viewer's picture side: the grey background, the raised screen bevel, the sunken well the
// picture sits in, the divider before the panel, and the picture at one pixel per cell.
#include <cstdint>

#include "viewer/viewer_state.h"

namespace zed::viewer {

inline constexpr std::uint8_t kBackgroundColor = 23;
inline constexpr std::uint8_t kWellColor = 0;
inline constexpr std::uint8_t kDividerColor = 22;
inline constexpr int kDividerX = 490;
// Cell (1, 1) lands on pixel (31, 31).
inline constexpr int kPictureOrigin = 30;

// Sizes of any value come in: every coordinate derived from them is brought to just off the
// screen when it lies further out, which leaves the drawn pixels of a horizontal or vertical
// line, or of a bar, exactly as they are and keeps the arithmetic from overflowing.
int ScreenCoord(std::int64_t v);

void DrawBackground();
void DrawWell(const ViewerState& s);
// Eight rings, outermost first; within a ring the lit edges first, then the shaded ones, so
// where two lines meet the shaded one stays.
void DrawBevels(const ViewerState& s);
void DrawDivider();
// Only the cells the grid holds, and of them only those inside the picture's sizes.
void DrawPicture(const ViewerState& s);

}  // namespace zed::viewer
