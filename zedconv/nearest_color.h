#pragma once
// Which of the programs' 256 colours stands for a colour from elsewhere.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "palette/palette.h"

namespace zed::conv {

// The palette index nearest to `c`: least squared RGB distance, the lowest index on ties (so
// black is 0, never one of the later blacks).
std::uint8_t NearestColor(pc::Rgb c);

// True when every entry of `palette` (a PNG's, 1..256 entries) is the programs' colour of the
// same index: the file's indices then already are the cells.
bool IsProgramPalette(std::span<const pc::Rgb> palette);

// A palette entry as the searches keep it: its colour beside its index.
struct PaletteCandidate {
  std::uint8_t r, g, b, index;
};

// NearestColor for a whole image. Pictures hold few distinct colours, so answers are
// remembered (until the first 8192 colours show that hardly any comes back, as in a photograph);
// and the search narrows to a finer grid of colour boxes as the image's colours come in, so even
// an image of 57,600 different colours is mapped quickly.
class NearestColorFinder {
 public:
  NearestColorFinder();
  std::uint8_t operator()(pc::Rgb c);

 private:
  std::uint8_t Search(pc::Rgb c);

  static constexpr int kSlots = 4096;
  std::array<std::uint32_t, kSlots> keys_{};  // 0 = empty, else 0x01RRGGBB
  std::array<std::uint8_t, kSlots> values_{};
  bool remember_ = true;
  int asked_ = 0;
  int missed_ = 0;

  static constexpr int kFineBoxes = 16 * 16 * 16;
  std::array<std::int32_t, kFineBoxes> first_;  // start in candidates_; -1 until first asked
  std::array<std::uint8_t, kFineBoxes> count_{};
  std::vector<PaletteCandidate> candidates_;
};

}  // namespace zed::conv
