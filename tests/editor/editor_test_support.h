#pragma once
// Shared fixtures of the editor tests: drawing operations run on a headless machine in graphics
// mode, and reference renderings of texts that do not depend on glyph shapes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor_state.h"
#include "graph.h"
#include "linked_images.h"
#include "machine.h"
#include "run_helpers.h"
#include "screen.h"
#include "view_geometry.h"

namespace editor_test {

// A fresh editor state of the given size with its geometry computed.
inline std::unique_ptr<zed::EditorState> StateOfSize(int w, int h) {
  auto s = std::make_unique<zed::EditorState>();
  s->PicWidth = static_cast<std::uint8_t>(w);
  s->PicHeight = static_cast<std::uint8_t>(h);
  zed::RecomputeGeometry(*s);
  return s;
}

// Registers the editor's fonts the way its start-up does; false while they cannot be.
inline bool RegisterEditorFonts() {
  const bool gothic = pc::RegisterBGIfont(pc::GothicFontImage()) >= 0;
  const bool small = pc::RegisterBGIfont(pc::SmallFontImage()) >= 0;
  const bool script = pc::RegisterBGIfont(pc::ScriptFontImage()) >= 0;
  pc::GraphResult();
  return gothic && small && script;
}

// Runs `body` in graphics mode with the fonts registered; the screen stays readable afterwards in
// rig.machine.screen().
inline void InGraphics(testing_support::Rig& rig, const std::function<void()>& body) {
  rig.Run([&] {
    RegisterEditorFonts();
    testing_support::EnterGraphics();
    body();
  });
}

// Paints a rectangle of the screen in one colour, to see what a drawing operation clears.
inline void Paint(int x1, int y1, int x2, int y2, std::uint8_t color) {
  pc::SetFillStyle(pc::SolidFill, color);
  pc::Bar(x1, y1, x2, y2);
}

// The pixels `text` covers when drawn at (x, y) in `font` and `size`, found on a machine of its
// own: a reference that knows nothing of the shapes of the glyphs.
struct TextMask {
  std::vector<std::uint8_t> covered = std::vector<std::uint8_t>(pc::kScreenWidth * pc::kScreenHeight);
  bool fontAvailable = false;
  std::size_t count = 0;
  bool At(int x, int y) const { return covered[static_cast<std::size_t>(y * pc::kScreenWidth + x)] != 0; }
};

inline TextMask MaskOf(const std::vector<std::tuple<int, int, std::string>>& texts, int font, int size) {
  TextMask mask;
  testing_support::Rig rig;
  rig.Run([&] {
    mask.fontAvailable = RegisterEditorFonts();
    testing_support::EnterGraphics();
    pc::SetColor(1);
    pc::SetTextStyle(font, pc::HorizDir, size);
    for (const auto& [x, y, text] : texts) pc::OutTextXY(x, y, text);
  });
  const pc::Screen& s = rig.machine.screen();
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x)
      if (s.Pixel(x, y) != 0) {
        mask.covered[static_cast<std::size_t>(y * pc::kScreenWidth + x)] = 1;
        ++mask.count;
      }
  return mask;
}

// Pixels of `region` on `s` that break the rule: colour `ink` where the mask is set, `paper`
// elsewhere. Pixels inside `skip` are not looked at (something drawn later stands there).
struct Region {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
inline int TextMismatches(const pc::Screen& s, const TextMask& mask, Region region,
                          std::uint8_t ink, std::uint8_t paper, Region skip = {1, 1, 0, 0}) {
  int bad = 0;
  for (int y = region.y1; y <= region.y2; ++y)
    for (int x = region.x1; x <= region.x2; ++x) {
      if (skip.Contains(x, y)) continue;
      if (s.Pixel(x, y) != (mask.At(x, y) ? ink : paper)) ++bad;
    }
  return bad;
}

// How many pixels of the rectangle do not have colour c.
inline int CountNot(const pc::Screen& s, int x1, int y1, int x2, int y2, std::uint8_t c) {
  int bad = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.Pixel(x, y) != c) ++bad;
  return bad;
}

}  // namespace editor_test
