#include "viewer/info_panel.h"

#include <climits>

#include "dos/dos_path.h"
#include "pc/graph.h"
#include "textutil/textutil.h"

namespace zed::viewer {

std::string TwoDigits(int n) {
  const std::string text = textutil::NumberToText(n);
  if (text.size() == 1) return std::string{'0', text[0]};
  return text;
}

namespace {

int Bits(std::uint32_t stamp, int low, int count) {
  return static_cast<int>((stamp >> low) & ((1u << count) - 1));
}

// The length of a file beyond 2 GiB does not fit the number texts of the panel's other lines.
std::string LengthText(std::int64_t n) {
  if (n >= INT32_MIN && n <= INT32_MAX) return textutil::NumberToText(static_cast<std::int32_t>(n));
  return std::to_string(n);
}

}  // namespace

std::string StampDate(std::uint32_t stamp) {
  const int year = static_cast<int>(stamp >> 25) + 1980;
  return TwoDigits(Bits(stamp, 16, 5)) + "/" + TwoDigits(Bits(stamp, 21, 4)) + "/" +
         textutil::NumberToText(year);
}

std::string StampTime(std::uint32_t stamp) {
  return TwoDigits(Bits(stamp, 11, 5)) + ":" + TwoDigits(Bits(stamp, 5, 6)) + ":" +
         TwoDigits(Bits(stamp, 0, 5) * 2);
}

std::int32_t DataSize(std::int32_t width, std::int32_t height) {
  const std::int64_t exact = std::int64_t{width} * height;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(exact));
}

std::array<PanelLine, 10> PanelLines(const ViewerState& s) {
  return {{
      {15, "File name: " + textutil::UpperCase866(pc::DosFileOwnName(s.ViewFileName))},
      {50, "Title:"},
      {85, "Create date: " + StampDate(s.FileStamp)},
      {120, "Create time: " + StampTime(s.FileStamp)},
      {155, "File size: " + LengthText(s.FileBytes) + " bytes"},
      {190, "Data size: " + textutil::NumberToText(DataSize(s.ViewWidth, s.ViewHeight)) + " bytes"},
      {225, "Colors number: 256 colors"},
      {260, "Used: " + textutil::NumberToText(s.UsedColors) + " colors"},
      {295, "Horizontal size: " + textutil::NumberToText(s.ViewWidth) + " pixels"},
      {330, "Vertical size: " + textutil::NumberToText(s.ViewHeight) + " pixels"},
  }};
}

std::string FitPanelLine(int y, std::string text) {
  while (!text.empty()) {
    const pc::PixelRect ink = pc::TextInkBox(kPanelX, y, text);
    if (ink.Empty() || ink.x2 <= kPanelRight) break;
    text.pop_back();
  }
  return text;
}

void DrawInfoPanel(const ViewerState& s) {
  pc::SetColor(kPanelColor);
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 0);
  for (const PanelLine& line : PanelLines(s))
    pc::OutTextXY(kPanelX, line.y, FitPanelLine(line.y, line.text));
}

void DrawTitle(const ViewerState& s) {
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 1);
  pc::OutTextXY(610, 62, s.ViewTitle);
}

}  // namespace zed::viewer
