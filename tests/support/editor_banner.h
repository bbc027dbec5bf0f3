#pragma once
// The editor's console banner as the real-window tests read it from the program's output: an
// empty line, the six framed lines, an empty line, in UTF-8.
#include <string>
#include <vector>

namespace e2e {

inline std::vector<std::string> BannerLines() {
  std::string rule;
  for (int i = 0; i < 53; ++i) rule += "─";
  std::string dashes(53, '-');
  return {"",
          "┌" + rule + "┐",
          "│          ZEDcells 2.3  Cell picture editor          │",
          "├" + dashes + "┤",
          "│  Demand:          SuperVGA 1Mb 1024x768 256 Colors  │",
          "│                         Microsoft Two Button Mouse  │",
          "└" + rule + "┘",
          ""};
}

// At the start and again at the exit.
inline std::vector<std::string> TwoBanners() {
  std::vector<std::string> lines = BannerLines();
  const std::vector<std::string> again = BannerLines();
  lines.insert(lines.end(), again.begin(), again.end());
  return lines;
}

}  // namespace e2e
