#pragma once
// Finding where text put its ink: draw on a cleared screen, then look for non-zero pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

#include "pc/graph.h"
#include "pc/linked_images.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "tests/support/run_helpers.h"

namespace pc {
// For failure messages (found by argument-dependent lookup, hence in the rectangle's namespace).
inline std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
  if (r.Empty()) return os << "(no ink)";
  return os << "x " << r.x1 << ".." << r.x2 << " y " << r.y1 << ".." << r.y2;
}
}  // namespace pc

namespace font_testing {

// The smallest rectangle holding every non-zero pixel; empty when there is none.
inline pc::PixelRect InkBox(const pc::Screen& s) {
  pc::PixelRect box = pc::kNoPixels;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::uint8_t* row = s.Row(y);
    // Most rows are blank: skip them eight pixels at a time.
    bool blank = true;
    for (int x = 0; blank && x < pc::kScreenWidth; x += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + x, sizeof word);
      blank = word == 0;
    }
    if (blank) continue;
    int first = 0, last = pc::kScreenWidth - 1;
    while (row[first] == 0) ++first;
    while (row[last] == 0) --last;
    if (first < box.x1) box.x1 = first;
    if (last > box.x2) box.x2 = last;
    if (y < box.y1) box.y1 = y;
    box.y2 = y;
  }
  return box;
}

inline bool Inside(const pc::PixelRect& ink, const pc::PixelRect& area) {
  return !ink.Empty() && ink.x1 >= area.x1 && ink.x2 <= area.x2 && ink.y1 >= area.y1 &&
         ink.y2 <= area.y2;
}

inline bool Overlap(const pc::PixelRect& a, const pc::PixelRect& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Every non-zero pixel, row by row, as y * width + x.
inline std::vector<int> InkPixels(const pc::Screen& s) {
  std::vector<int> out;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x)
      if (s.Pixel(x, y) != 0) out.push_back(y * pc::kScreenWidth + x);
  return out;
}

// Registers the three linked fonts and enters the graphics mode. Run inside Rig::Run.
inline void StartWithFonts() {
  // A font that did not register would leave the bitmap font drawing every text.
  EXPECT_TRUE(pc::RegisterLinkedFonts()) << "the linked fonts did not register";
  pc::StartSvgaGraphics();
}

inline void ClearScreen() { pc::Current().screen().Fill(0); }

// Draws one text on a cleared screen and returns its ink.
inline pc::PixelRect TextInk(int font, int size, int x, int y, std::string_view text) {
  ClearScreen();
  pc::SetColor(15);
  pc::SetTextStyle(font, pc::HorizDir, size);
  pc::OutTextXY(x, y, text);
  return InkBox(pc::Current().screen());
}

}  // namespace font_testing
