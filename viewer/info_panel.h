#pragma once
// The panel right of the divider: the file's name, its stamp, its sizes and the colours it uses,
// then the picture's title in a larger size.
#include <array>
#include <cstdint>
#include <string>

#include "picture/statistics_text.h"
#include "viewer/viewer_state.h"

namespace zed::viewer {

inline constexpr std::uint8_t kPanelColor = 20;
inline constexpr int kPanelX = 500;
// The last column left of the screen's raised border.
inline constexpr int kPanelRight = 1015;

// The panel's numbers, written as the picture's statistics are everywhere.
using picture::DataSize;
using picture::StampDate;
using picture::StampTime;
using picture::TwoDigits;

// The ten lines of the panel, top to bottom, as drawn at x = 500 from y = 15 every 35 pixels.
// The file name line names the file's own name (no directory part): a desktop hands the viewer
// full paths.
struct PanelLine {
  int y;
  std::string text;
};
std::array<PanelLine, 10> PanelLines(const ViewerState& s);

// `text` cut at its end until, drawn at (kPanelX, y) in the current font, it stays left of the
// screen's border. Needs the graphics mode.
std::string FitPanelLine(int y, std::string text);
void DrawInfoPanel(const ViewerState& s);
void DrawTitle(const ViewerState& s);

}  // namespace zed::viewer
