#pragma once
// What the panel must look like, drawn from literal texts on a machine of its own, and how far a
// screen strays from it.
#include <string>
#include <vector>

#include "pc/graph.h"
#include "pc/screen.h"
#include "tests/support/run_helpers.h"

namespace viewer_test {

// The pixels the panel's texts must cover: the ten lines at x = 500 in Gothic size 0 and the
// title at (610, 62) in Gothic size 1, drawn on a machine of their own.
inline std::vector<bool> PanelInk(const std::vector<std::string>& lines, const std::string& title) {
  std::vector<bool> ink(pc::kScreenWidth * pc::kScreenHeight);
  testing_support::Rig rig;
  rig.Run([&] {
    pc::RegisterBGIfont(pc::GothicFontImage());
    pc::StartSvgaGraphics();
    pc::SetColor(1);
    pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 0);
    int y = 15;
    for (const std::string& line : lines) {
      pc::OutTextXY(500, y, line);
      y += 35;
    }
    pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 1);
    pc::OutTextXY(610, 62, title);
  });
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x)
      ink[static_cast<std::size_t>(y * pc::kScreenWidth + x)] = rig.machine.screen().Pixel(x, y) != 0;
  return ink;
}

// Pixels between the divider and the screen's right bevel (x 491..1015, y 8..759) that break the
// rule: the panel's colour 20 exactly where its texts go. Nothing else on the viewer's screen has
// that colour, whatever stands behind the panel.
inline int PanelMismatches(const pc::Screen& s, const std::vector<bool>& ink) {
  int bad = 0;
  for (int y = 8; y <= 759; ++y)
    for (int x = 491; x <= 1015; ++x)
      bad += (s.Pixel(x, y) == 20) != ink[static_cast<std::size_t>(y * pc::kScreenWidth + x)];
  return bad;
}

// The panel's ten lines for these values.
struct PanelValues {
  std::string name, date, time, fileSize, dataSize, used, width, height;
};
inline std::vector<std::string> PanelLines(const PanelValues& v) {
  return {"File name: " + v.name,
          "Title:",
          "Create date: " + v.date,
          "Create time: " + v.time,
          "File size: " + v.fileSize + " bytes",
          "Data size: " + v.dataSize + " bytes",
          "Colors number: 256 colors",
          "Used: " + v.used + " colors",
          "Horizontal size: " + v.width + " pixels",
          "Vertical size: " + v.height + " pixels"};
}

}  // namespace viewer_test
