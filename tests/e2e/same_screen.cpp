/*
 * Plays one list of session steps in two ways, as a script for the headless host and as real input
 * to the window, then compares a screenshot of the window with the reference screen. The
 * comparison follows the scale at which the window shows the screen: whole blocks at a whole
 * scale, one sample per screen pixel at a fractional one, and averages below 1. A count of 0 means
 * the same picture. The closing check repeats that count on new screenshots until it reaches 0 or
 * the wait gives up, and only then sends the exit key.
 */
#include "tests/e2e/same_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>

#include "hosts/window/frame_layout.h"
#include "tests/support/box_filter_reference.h"

namespace e2e {
namespace {

// Packs the channels as 0xRRGGBB, the form in which the shrink reference takes and compares
// colours: {255, 0, 0} becomes 0xFF0000.
std::uint32_t Word(Color c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// Where the screen is in a window smaller than it, on the X screen.
pc::ViewRect ShrunkView(const WindowedProgram::ScreenMap& map) {
  // The fit is worked out from the window's size alone, so it is relative to the window; adding
  // the window's origin gives the coordinates that a screenshot is read with.
  pc::ViewRect v = pc::FitScreen(map.window.width, map.window.height);
  v.x += map.window.x;
  v.y += map.window.y;
  return v;
}

// Palette indexes are turned into colours before they are averaged, since the mean of two indexes
// would name an unrelated colour.
testing_support::ReferenceShrink Averages(const pc::ViewRect& view, const pc::Screen& reference) {
  return testing_support::ReferenceShrink(pc::kScreenWidth, pc::kScreenHeight, view.w, view.h, [&](int x, int y) {
    return Word(PaletteColor(reference.Pixel(x, y)));
  });
}

// Window pixels of a shrunk screen further than a level of a channel from the average of the
// screen pixels they cover.
long CountShrunk(const WindowedProgram::ScreenMap& map, const Screenshot& shot, const pc::Screen& reference) {
  const pc::ViewRect view = ShrunkView(map);
  const testing_support::ReferenceShrink want = Averages(view, reference);
  long differing = 0;
  // Only the fitted view is walked, so bars beside or above it are not compared here.
  for (int y = 0; y < view.h; ++y)
    for (int x = 0; x < view.w; ++x) differing += want.Distance(x, y, Word(shot.At(view.x + x, view.y + y))) > 1.0;
  return differing;
}

// Screen pixels that differ, or their window pixels at a whole scale, or when shrunk, window
// pixels off the averages.
long Count(const WindowedProgram::ScreenMap& map, const Screenshot& shot, const pc::Screen& reference) {
  const double scale = map.place.scale;
  if (scale < 1) return CountShrunk(map, shot, reference);
  const bool whole = scale >= 1 && std::floor(scale) == scale;
  // At scale 2 each screen pixel is checked on its 2 x 2 window pixels and can add 4 to the count;
  // at 1.5 it is sampled once through the map and adds at most 1.
  const int block = whole ? static_cast<int>(scale) : 1;
  long differing = 0;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    for (int x = 0; x < pc::kScreenWidth; ++x) {
      const Color want = PaletteColor(reference.Pixel(x, y));
      if (!whole) {
        differing += map.At(shot, x, y) != want;
        continue;
      }
      const int left = map.window.x + static_cast<int>(map.place.left) + x * block;
      const int top = map.window.y + static_cast<int>(map.place.top) + y * block;
      for (int dy = 0; dy < block; ++dy)
        for (int dx = 0; dx < block; ++dx) differing += shot.At(left + dx, top + dy) != want;
    }
  }
  return differing;
}

}  // namespace

pc::InputScript ScriptOf(std::span<const SessionStep> steps) {
  pc::InputScript script;
  for (const SessionStep& st : steps) {
    switch (st.kind) {
      case SessionStep::Move: script.MoveBy(st.a, st.b); break;
      case SessionStep::Left: script.Click(1); break;
      // The script's right button is 2, while Replay sends 3, because X counts the middle button
      // as 2.
      case SessionStep::Right: script.Click(2); break;
      case SessionStep::Char: script.Key(static_cast<char>(st.a)); break;
      case SessionStep::Scan: script.Extended(static_cast<std::uint8_t>(st.a)); break;
    }
  }
  return script;
}

bool Replay(WindowedProgram& program, std::span<const SessionStep> steps) {
  for (const SessionStep& st : steps) {
    bool sent = false;
    switch (st.kind) {
      case SessionStep::Move: sent = program.MoveBy(st.a, st.b); break;
      case SessionStep::Left: sent = program.Click(1); break;
      case SessionStep::Right: sent = program.Click(3); break;
      case SessionStep::Char:
      // The key is sent by its xdotool name and the step's number is not read, so both fields of a
      // step must mean the same key or the two plays drift apart.
      case SessionStep::Scan: sent = program.Key(st.xdoKey); break;
    }
    if (!sent) return false;
  }
  return true;
}

long DifferingPixels(WindowedProgram& program, const Screenshot& shot, const pc::Screen& reference) {
  const auto map = program.MapIn(shot);
  return map ? Count(*map, shot, reference) : -1;
}

std::optional<std::pair<int, int>> LostStroke(WindowedProgram& program, const Screenshot& shot,
                                              const pc::Screen& reference, const pc::PixelRect& area) {
  const auto map = program.MapIn(shot);
  // This is a filled optional, so a caller that expects no lost stroke fails instead of passing
  // when nothing could be compared.
  if (!map || map->place.scale >= 1) return std::pair{-1, -1};
  const pc::ViewRect view = ShrunkView(*map);
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      if (reference.Pixel(x, y) == 0) continue;
      // Adding 0.5 aims at the pixel's centre: in a view 640 wide, x = 10 gives 10.5 * 640 / 1024
      // = 6.56, so window column 6.
      const Color c = shot.At(view.x + static_cast<int>((x + 0.5) * view.w / pc::kScreenWidth),
                              view.y + static_cast<int>((y + 0.5) * view.h / pc::kScreenHeight));
      if (std::max({c.r, c.g, c.b}) < 2) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

void SaveScreenshot(const Screenshot& shot, const std::string& name) {
  EXPECT_TRUE(shot.Save(name)) << name;
  std::cout << "screenshot: " << std::filesystem::absolute(name) << "\n";
}

void ExpectScreenThenExit(WindowedProgram& program, const pc::Screen& reference,
                          const std::string& differsShot) {
  // Kept outside the lambda so that the failure message can give the count of the last attempt; -1
  // there means the window was not found.
  long differing = -1;
  const auto same = program.WaitForScreen([&](const Screenshot& shot) {
    differing = DifferingPixels(program, shot, reference);
    return differing == 0;
  });
  if (!same) {
    if (auto now = Screenshot::Take()) SaveScreenshot(*now, differsShot);
  }
  EXPECT_TRUE(same) << differing << " pixels differ from the screen the program drew";
  ASSERT_TRUE(program.Key("e"));
  EXPECT_EQ(program.WaitForExit(), 0);
}

}  // namespace e2e
