/*
 * Turns the viewer's state into ten placed lines of text, cuts each to the panel's width in the
 * current font and draws them, then the title.
 */
#include "viewer/info_panel.h"

#include "dos/dos_path.h"
#include "pc/graph.h"
#include "picture/statistics_text.h"
#include "textutil/textutil.h"

namespace zed::viewer {

std::array<PanelLine, 10> PanelLines(const ViewerState& s) {
  picture::PictureStatistics statistics;
  statistics.shownName = textutil::UpperCase866(pc::DosFileOwnName(s.ViewFileName));
  statistics.stamp = s.FileStamp;
  statistics.fileBytes = s.FileBytes;
  statistics.width = s.ViewWidth;
  statistics.height = s.ViewHeight;
  statistics.usedColors = s.UsedColors;
  const std::array<std::string, 10> lines = picture::StatisticsLines(statistics);
  std::array<PanelLine, 10> panel;
  for (std::size_t i = 0; i < lines.size(); ++i) panel[i] = {15 + 35 * static_cast<int>(i), lines[i]};
  return panel;
}

std::string FitPanelLine(int y, std::string text) {
  while (!text.empty()) {
    const pc::PixelRect ink = pc::TextInkBox(kPanelX, y, text);
    // Measured again after each byte removed, as glyph widths differ. Text that leaves no ink,
    // such as blanks, cannot cross the border and is kept.
    if (ink.Empty() || ink.x2 <= kPanelRight) break;
    text.pop_back();
  }
  return text;
}

void DrawInfoPanel(const ViewerState& s) {
  pc::SetColor(kPanelColor);
  // Must precede FitPanelLine, which measures in the current font.
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 0);
  for (const PanelLine& line : PanelLines(s))
    pc::OutTextXY(kPanelX, line.y, FitPanelLine(line.y, line.text));
}

// Sets no colour: after DrawInfoPanel it is still kPanelColor.
void DrawTitle(const ViewerState& s) {
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 1);
  pc::OutTextXY(610, 62, s.ViewTitle);
}

}  // namespace zed::viewer
