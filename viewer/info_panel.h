#pragma once
// The panel right of the divider: the file's name, its stamp, its sizes and the colours it uses,
// then the picture's title in a larger size.
#include <array>
#include <cstdint>
#include <string>

#include "viewer/viewer_state.h"

namespace zed::viewer {

inline constexpr std::uint8_t kPanelColor = 20;
inline constexpr int kPanelX = 500;
// The last column left of the screen's raised border.
inline constexpr int kPanelRight = 1015;

// A day, month, hour, minute or second: its decimal text, with a "0" in front of one digit.
std::string TwoDigits(int n);
// "DD/MM/YYYY" and "HH:MM:SS" of a DOS date and time stamp.
std::string StampDate(std::uint32_t stamp);
std::string StampTime(std::uint32_t stamp);
// Width times height as DOS kept it: the low 32 bits of the exact product, as a signed number.
std::int32_t DataSize(std::int32_t width, std::int32_t height);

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
