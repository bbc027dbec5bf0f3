// The built ZEDcells in a real window keeps a picture: painted, saved under a typed name, and
// shown again when the program is started on that file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::PaletteColor;
using e2e::Screenshot;
using e2e::WindowedProgram;

// Runs the editor twice in one scratch directory, so the second run can load what the first one
// saved. The first run paints two cells, saves under a typed name and exits; the file's bytes are
// then compared with a picture built by hand, and a new run started on that file must show the
// same cells and name. Both runs judge the name box by counting wrong pixels in a screenshot.
class SavedPicture : public ::testing::Test {
 protected:
  std::unique_ptr<WindowedProgram> Start(std::vector<std::string> args) {
    auto p = std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = ZEDCELLS_PATH, .args = std::move(args), .workingDirectory = scratch_.dir,
        .title = "ZEDcells", .environment = {}});
    // EXPECT, because ASSERT needs a function returning void: the program is returned even if its
    // window never came.
    EXPECT_TRUE(p->WaitForWindow()) << p->Output() << p->Errors();
    return p;
  }

  const testing_support::ScratchDirectory scratch_{"zedcells-files-e2e"};
};

// Pixels of the name box interior whose colour is not `text` drawn in `ink` on black, read with
// the window's placement taken once.
int NameBoxMismatches(WindowedProgram& p, const Screenshot& shot, const std::string& text,
                      std::uint8_t ink) {
  const editor_test::TextMask mask =
      editor_test::MaskOf({{786, 100, text}}, pc::GothicFont, 3);
  const auto g = p.Geometry();
  // With no window or an empty mask there is nothing to compare; -1 keeps callers that test for 0
  // from taking that as a match.
  if (!g || mask.count == 0) return -1;
  const e2e::ScreenPlacement place = e2e::PlaceScreen(g->width, g->height);
  int bad = 0;
  for (int y = 101; y <= 126; ++y)
    for (int x = 783; x <= 1022; ++x) {
      // Samples the middle of the emulated pixel, so a shrunk screen works too: at scale 0.5, x =
      // 783 gives 391.75, window column 391 when left is 0.
      const int sx = g->x + static_cast<int>(place.left + std::floor((x + 0.5) * place.scale));
      const int sy = g->y + static_cast<int>(place.top + std::floor((y + 0.5) * place.scale));
      if (shot.At(sx, sy) != PaletteColor(mask.At(x, y) ? ink : 0)) ++bad;
    }
  return bad;
}

TEST_F(SavedPicture, PaintedSavedAndLoadedAgainByItsLowerCaseName) {
  {
    auto editor = Start({});
    ASSERT_TRUE(editor->WaitForScreen([&](const Screenshot& s) {
      return editor->ScreenPixel(s, 0, 10) == PaletteColor(30);
    })) << "the start-up screen never showed";
    ASSERT_TRUE(editor->Capture());
    ASSERT_TRUE(editor->MoveBy(44, 44));  // driver 45, 45: cell 5, 5
    ASSERT_TRUE(editor->Click(1));
    ASSERT_TRUE(editor->Key("Down"));     // colour 2
    ASSERT_TRUE(editor->MoveBy(20, 30));  // 65, 75: cell 7, 8
    ASSERT_TRUE(editor->Click(1));
    // The "s" starts the save and the rest is the name, which the box shows in capitals.
    ASSERT_TRUE(editor->Type("spic"));
    const auto typing = editor->WaitForScreen([&](const Screenshot& s) {
      return NameBoxMismatches(*editor, s, "PIC", 10) == 0 &&
             editor->ScreenPixel(s, 120, 140) == PaletteColor(2);
    });
    ASSERT_TRUE(typing) << "the typed name never showed in colour 10";
    ASSERT_TRUE(editor->Key("Return"));
    ASSERT_TRUE(editor->Key("e"));
    EXPECT_EQ(editor->WaitForExit(), 0) << editor->Errors();
  }

  std::string cells(40 * 40, '\0');
  // Row by row, 40 cells to a row: cell 5, 5 is index 164 and cell 7, 8 is index 286.
  cells[(5 - 1) * 40 + (5 - 1)] = 1;
  cells[(8 - 1) * 40 + (7 - 1)] = 2;
  EXPECT_EQ(scratch_.Get("PIC.ZED"), testing_support::PictureFile(40, 40, cells));

  auto viewer = Start({"pic.zed"});
  const auto shot = viewer->WaitForScreen([&](const Screenshot& s) {
    return viewer->ScreenPixel(s, 80, 80) == PaletteColor(1) &&
           viewer->ScreenPixel(s, 120, 140) == PaletteColor(2) &&
           NameBoxMismatches(*viewer, s, "PIC.ZED", 2) == 0;
  });
  const std::string png = "zedcells_files_e2e.png";
  // Saved before the assertion below, which would leave the test, so a failure has its picture
  // too.
  if (auto now = Screenshot::Take()) now->Save(png);
  std::cout << "screenshot: " << std::filesystem::absolute(png) << "\n";
  ASSERT_TRUE(shot) << "the loaded picture and its name never showed";
  // The preview at scale 6: cell 5, 5 at 807..812 x 185..190, cell 7, 8 at 819..824 x 203..208.
  EXPECT_EQ(viewer->ScreenPixel(*shot, 809, 187), PaletteColor(1));
  EXPECT_EQ(viewer->ScreenPixel(*shot, 821, 205), PaletteColor(2));
  // Cell 6, 5, at 813..818 in the preview, was never painted.
  EXPECT_EQ(viewer->ScreenPixel(*shot, 815, 187), PaletteColor(0));
  ASSERT_TRUE(viewer->Key("e"));
  EXPECT_EQ(viewer->WaitForExit(), 0);
}

}  // namespace
