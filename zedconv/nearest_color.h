#pragma once
// Which of the programs' 256 colours stands for a colour from elsewhere.
#include <array>
#include <cstdint>
#include <span>

#include "palette.h"

namespace zed {

// The palette index nearest to `c`: least squared RGB distance, the lowest index on ties (so
// black is 0, never one of the later blacks).
std::uint8_t NearestColor(pc::Rgb c);

// True when every entry of `palette` (a PNG's, 1..256 entries) is the programs' colour of the
// same index: the file's indices then already are the cells.
bool IsProgramPalette(std::span<const pc::Rgb> palette);

// NearestColor for many pixels: pictures hold few distinct colours, so answers are remembered.
class NearestColorCache {
 public:
  std::uint8_t operator()(pc::Rgb c);

 private:
  static constexpr int kSlots = 4096;
  std::array<std::uint32_t, kSlots> keys_{};  // 0 = empty, else 0x01RRGGBB
  std::array<std::uint8_t, kSlots> values_{};
};

}  // namespace zed
