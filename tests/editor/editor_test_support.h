#pragma once
// Shared fixtures of the editor tests: drawing operations run on a headless machine in graphics
// mode, and reference renderings of texts that do not depend on glyph shapes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editor/editor_state.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "pc/linked_images.h"
#include "pc/machine.h"
#include "pc/pixel_rect.h"
#include "pc/screen.h"
#include "tests/support/run_helpers.h"

namespace editor_test {

// The cells of the picture in memory, in file order.
inline std::string CellsOf(const zed::editor::EditorState& s) {
  std::string cells;
  for (int y = 1; y <= s.PicHeight; ++y)
    for (int x = 1; x <= s.PicWidth; ++x) cells += static_cast<char>(s.PictureGrid[x][y]);
  return cells;
}

// A fresh editor state of the given size with its geometry computed.
inline std::unique_ptr<zed::editor::EditorState> StateOfSize(int w, int h) {
  auto s = std::make_unique<zed::editor::EditorState>();
  s->PicWidth = static_cast<std::uint8_t>(w);
  s->PicHeight = static_cast<std::uint8_t>(h);
  zed::editor::RecomputeGeometry(*s);
  return s;
}

// Registers the editor's fonts the way its start-up does. A font that does not register fails
// the test: the text would silently fall back to the bitmap font, in the code under test and in
// the reference alike, and the comparison would prove nothing.
inline bool RegisterEditorFonts() {
  const bool gothic = pc::RegisterBGIfont(pc::GothicFontImage()) == pc::GothicFont;
  const bool small = pc::RegisterBGIfont(pc::SmallFontImage()) == pc::SmallFont;
  const bool script = pc::RegisterBGIfont(pc::ScriptFontImage()) == pc::ScriptFont;
  pc::GraphResult();
  EXPECT_TRUE(gothic && small && script) << "the linked fonts did not register";
  return gothic && small && script;
}

// Runs `body` in graphics mode with the fonts registered; the screen stays readable afterwards in
// rig.machine.screen().
inline void InGraphics(testing_support::Rig& rig, const std::function<void()>& body) {
  rig.Run([&] {
    RegisterEditorFonts();
    pc::StartSvgaGraphics();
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

// The pixels that `draw` sets, drawn in colour 1 on a machine of its own with the editor's fonts.
inline TextMask MaskOfDrawing(const std::function<void()>& draw) {
  TextMask mask;
  testing_support::Rig rig;
  rig.Run([&] {
    mask.fontAvailable = RegisterEditorFonts();
    pc::StartSvgaGraphics();
    pc::SetColor(1);
    draw();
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

inline TextMask MaskOf(const std::vector<std::tuple<int, int, std::string>>& texts, int font, int size) {
  return MaskOfDrawing([&] {
    pc::SetTextStyle(font, pc::HorizDir, size);
    for (const auto& [x, y, text] : texts) pc::OutTextXY(x, y, text);
  });
}

// The cell status texts, as the status shows them: column, row, cell colour.
inline TextMask CellStatusMask(int column, int row, int cellColor) {
  return MaskOf({{907, 410, std::to_string(column)},
                 {967, 410, std::to_string(row)},
                 {907, 440, std::to_string(cellColor)}},
                pc::GothicFont, 3);
}

// Pixels of `region` on `s` that break the rule: colour `ink` where the mask is set, `paper`
// elsewhere. Pixels inside `skip` are not looked at (something drawn later stands there).
inline int TextMismatches(const pc::Screen& s, const TextMask& mask, pc::PixelRect region,
                          std::uint8_t ink, std::uint8_t paper, pc::PixelRect skip = {1, 1, 0, 0}) {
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

// How many pixels of the whole screen differ between two screens, those inside `skip` not
// counted (something is meant to have changed there).
inline int CountDifferences(const pc::Screen& a, const pc::Screen& b, pc::PixelRect skip = {1, 1, 0, 0}) {
  int differ = 0;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) differ += !skip.Contains(x, y) && a.Pixel(x, y) != b.Pixel(x, y);
  return differ;
}

// Every cell of the whole grid, inside the picture or not, gets a colour of its own (never 0).
inline void FillPattern(zed::editor::EditorState& s) {
  for (int x = 1; x <= 240; ++x)
    for (int y = 1; y <= 240; ++y)
      s.PictureGrid[x][y] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 200);
}

// An outline drawn over the grid: the four lines along the edges of `corners`, in one colour.
// The corners may stand in either order, as a selection's anchor and moving corner do.
struct Outline {
  pc::PixelRect corners;
  std::uint8_t color;
  bool Covers(int x, int y) const {
    const pc::PixelRect r{std::min(corners.x1, corners.x2), std::min(corners.y1, corners.y2),
                          std::max(corners.x1, corners.x2), std::max(corners.y1, corners.y2)};
    return r.Contains(x, y) && (x == r.x1 || x == r.x2 || y == r.y1 || y == r.y2);
  }
};

// Pixels of the edit area that are not what a full redraw leaves, with `outlines` standing on
// the grid (a later one over an earlier one): black margins right of and below the picture, the
// grid in colour 22, each interior in its cell's colour.
inline int EditAreaMismatchesWith(const pc::Screen& screen, const zed::editor::EditorState& s,
                                  const std::vector<Outline>& outlines) {
  const int size = s.CellSize;
  int bad = 0;
  for (int y = 0; y <= 767; ++y)
    for (int x = 0; x <= 767; ++x) {
      std::uint8_t want;
      if (x > size * s.PicWidth || y > size * s.PicHeight) {
        want = 0;
      } else if (x % size == 0 || y % size == 0) {
        want = 22;
      } else {
        want = s.PictureGrid[x / size + 1][y / size + 1];
      }
      for (const Outline& o : outlines)
        if (o.Covers(x, y)) want = o.color;
      if (screen.Pixel(x, y) != want) ++bad;
    }
  return bad;
}

// As EditAreaMismatchesWith; `withCursor` adds the outline of the cursor cell in colour 30.
inline int EditAreaMismatches(const pc::Screen& screen, const zed::editor::EditorState& s, bool withCursor = false) {
  if (!withCursor) return EditAreaMismatchesWith(screen, s, {});
  const int size = s.CellSize;
  const Outline cursor{{size * (s.CursorX - 1), size * (s.CursorY - 1), size * s.CursorX, size * s.CursorY}, 30};
  return EditAreaMismatchesWith(screen, s, {cursor});
}

// Pixels of the preview area that are not the picture at the state's scale with black around it.
inline int PreviewMismatches(const pc::Screen& screen, const zed::editor::EditorState& s) {
  const int k = s.PreviewScale;
  int bad = 0;
  for (int y = 161; y <= 401; ++y)
    for (int x = 783; x <= 1023; ++x) {
      const int i = (x - 783) / k, j = (y - 161) / k;
      const std::uint8_t want =
          (i < s.PicWidth && j < s.PicHeight) ? s.PictureGrid[i + 1][j + 1] : std::uint8_t{0};
      if (screen.Pixel(x, y) != want) ++bad;
    }
  return bad;
}

// Mismatches in both marker columns (x 907..917 and 1009..1019, y 505..766) against the two
// arrows pointing at the palette row of colour c: the left one
//    row 506+c: 910..911, 507+c: 910..914, 508+c: 907..917, 509+c: 910..914, 510+c: 910..911
// and the right one its mirror image about x = 963.
inline int MarkerMismatches(const pc::Screen& screen, int c) {
  struct Row { int dy, x1, x2; };
  constexpr Row kLeft[] = {{-2, 910, 911}, {-1, 910, 914}, {0, 907, 917}, {1, 910, 914}, {2, 910, 911}};
  int bad = 0;
  for (int y = 505; y <= 766; ++y)
    for (int x = 907; x <= 917; ++x) {
      bool lit = false;
      for (const Row& r : kLeft)
        if (y == 508 + c + r.dy && x >= r.x1 && x <= r.x2) lit = true;
      if (screen.Pixel(x, y) != (lit ? 15 : 0)) ++bad;
      if (screen.Pixel(1926 - x, y) != (lit ? 15 : 0)) ++bad;
    }
  return bad;
}

}  // namespace editor_test
