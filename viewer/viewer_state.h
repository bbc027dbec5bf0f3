#pragma once
// Everything the viewer knows during its one pass: the file's name and title, its sizes as read,
// its cells, the colours found among them and the file's length and stamp.
#include <array>
#include <cstdint>
#include <string>

#include "picture/picture_model.h"

namespace zed::viewer {

struct ViewerState {
  std::string ViewFileName;  // the first argument, unchanged
  std::string ViewTitle;     // line 1 of the file
  // The size lines as converted, never clamped: they may lie far outside the grid, or below 0.
  std::int32_t ViewWidth = 0;
  std::int32_t ViewHeight = 0;
  // Only the cells 1..241 on each axis have a place; the others of a larger picture are dropped.
  picture::CellGrid ViewCells{};
  std::array<std::uint8_t, 256> ColorSeen{};
  std::int32_t UsedColors = 0;
  // The length of a file over 2 GiB is shown as it is rather than wrapped.
  std::int64_t FileBytes = 0;
  std::uint32_t FileStamp = 0;
};

// The highest column and row index ViewCells holds.
inline constexpr int kViewGridLast = picture::kGridSide - 1;

}  // namespace zed::viewer
