// The name box on a desktop: names from the command line and the name field, full paths, long
// names, blanks, Cyrillic and "~", against the pixels of the box and its frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "textutil/textutil.h"

namespace {

using namespace editor_test;
using testing_support::PatternCells;
using testing_support::PictureFile;

constexpr pc::PixelRect kFrame{782, 100, 1023, 127};
constexpr pc::PixelRect kInterior{783, 101, 1022, 126};
// The panel around the name box: the logo above it, the size boxes below.
constexpr pc::PixelRect kAround{776, 86, 1023, 129};

// The pixels `text` sets at the name position, in the status font.
TextMask NameMask(const std::string& text) { return MaskOf({{786, 100, text}}, pc::GothicFont, 3); }

// Whether `text` at the name position would set a pixel outside the box's interior. Drawn 500
// pixels further left, so that nothing of it falls off the screen's right edge unseen.
bool LeavesInterior(const std::string& text) {
  constexpr int kShift = 500;
  const TextMask mask = MaskOf({{786 - kShift, 100, text}}, pc::GothicFont, 3);
  const pc::PixelRect shifted{kInterior.x1 - kShift, kInterior.y1, kInterior.x2 - kShift, kInterior.y2};
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x)
      if (mask.At(x, y) && !shifted.Contains(x, y)) return true;
  return false;
}

// The reference cut, from the pixels alone: the longest beginning of `name` that sets no pixel
// outside the interior.
std::string LongestFit(const std::string& name) {
  std::size_t n = 0;
  while (n < name.size() && !LeavesInterior(name.substr(0, n + 1))) ++n;
  return name.substr(0, n);
}

class NameBox : public testing_support::ScratchDirTest {
 protected:
  EditorRun& Editor(pc::InputScript script, std::vector<std::string> args = {}) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = std::move(args);
    run.Run(RunEnd::ScriptUsedUp);
    return run;
  }

  // What every case must show: the frame whole, the panel around it as an untitled start
  // leaves it, and inside nothing but the text `shown` in colour 2.
  void ExpectNameBoxShows(const pc::Screen& screen, const std::string& shown, const char* what) {
    int frameBad = 0;
    for (int x = kFrame.x1; x <= kFrame.x2; ++x)
      frameBad += (screen.Pixel(x, kFrame.y1) != 9) + (screen.Pixel(x, kFrame.y2) != 9);
    for (int y = kFrame.y1; y <= kFrame.y2; ++y)
      frameBad += (screen.Pixel(kFrame.x1, y) != 9) + (screen.Pixel(kFrame.x2, y) != 9);
    EXPECT_EQ(frameBad, 0) << what;
    EXPECT_EQ(CountDifferencesIn(screen, reference().screen(), kAround, kFrame), 0) << what;
    EXPECT_EQ(TextMismatches(screen, NameMask(shown), kInterior, 2, 0), 0) << what;
  }

  static int CountDifferencesIn(const pc::Screen& a, const pc::Screen& b, pc::PixelRect region,
                                pc::PixelRect skip) {
    int differ = 0;
    for (int y = region.y1; y <= region.y2; ++y)
      for (int x = region.x1; x <= region.x2; ++x)
        if (!skip.Contains(x, y) && a.Pixel(x, y) != b.Pixel(x, y)) ++differ;
    return differ;
  }

  EditorRun& reference() {
    if (!reference_) reference_ = &Editor(pc::InputScript{});
    return *reference_;
  }

 private:
  std::vector<std::unique_ptr<EditorRun>> runs_;
  EditorRun* reference_ = nullptr;
};

TEST_F(NameBox, ShowsTheFilesOwnNameCutToFitInsideItsFrame) {
  const std::string picture = PictureFile(3, 2, PatternCells(3, 2));
  const std::string longName = "a-very-long-picture-name-from-a-desktop.zed";
  const std::string cyrillic = pc::Utf8ToCp866("картинка нашего дома у реки.zed");
  struct Case {
    const char* what;
    std::string utf8Path;   // where the file is, below the scratch directory
    std::string arg;        // the command line, code page 866
    std::string ownName;    // its last component, upper-cased
    bool fitsWhole;
  };
  const std::string full = (dir / "Pictures" / "house.zed").string();
  const std::vector<Case> cases = {
      {"a full path", "Pictures/house.zed", full, "HOUSE.ZED", true},
      {"a relative path with DOS separators", "sub/dir/pic.zed", "sub\\dir\\pic.zed", "PIC.ZED", true},
      {"blanks", "my house.zed", "my house.zed", "MY HOUSE.ZED", true},
      {"a tilde", "~/~old~.zed", (dir / "~" / "~old~.zed").string(), "~OLD~.ZED", true},
      {"a long name", "deep/" + longName, (dir / "deep" / longName).string(),
       textutil::UpperCase866(longName), false},
      {"Cyrillic", "картинка нашего дома у реки.zed", cyrillic, textutil::UpperCase866(cyrillic), false},
  };
  for (const Case& c : cases) {
    Put(c.utf8Path, picture);
    EditorRun& run = Editor(pc::InputScript{}, {c.arg});
    ASSERT_EQ(run.state->PicWidth, 3) << c.what << ": the picture should have loaded";
    EXPECT_EQ(run.state->FileName, textutil::UpperCase866(c.arg)) << c.what;  // files use it all
    const std::string shown = LongestFit(c.ownName);
    if (c.fitsWhole) {
      EXPECT_EQ(shown, c.ownName) << c.what;
    } else {
      EXPECT_LT(shown.size(), c.ownName.size()) << c.what;
      EXPECT_GE(shown.size(), 8u) << c.what;
    }
    ExpectNameBoxShows(run.screen(), shown, c.what);
    EXPECT_EQ(run.host.windowTitle(), "ZEDcells - " + pc::Cp866ToUtf8(c.arg)) << c.what;
  }
}

// Names typed into the name field: the widest eight characters with ".ZED" fit whole, after
// Save As and after Load As, and Esc shows the long name cut again.
TEST_F(NameBox, TypedNamesFitWholeAndEscShowsTheCutNameAgain) {
  const std::string longName = "a-very-long-picture-name-from-a-desktop.zed";
  Put("deep/" + longName, PictureFile(3, 2, PatternCells(3, 2)));
  Put("WWWWWWWW.ZED", PictureFile(2, 2, PatternCells(2, 2)));
  const std::string arg = (dir / "deep" / longName).string();

  pc::InputScript save;
  save.Type("sMMMMMMMM\r");
  EditorRun& saved = Editor(save, {arg});
  EXPECT_EQ(saved.state->FileName, "MMMMMMMM.ZED");
  ExpectNameBoxShows(saved.screen(), "MMMMMMMM.ZED", "Save As");
  EXPECT_EQ(saved.host.windowTitle(), "ZEDcells - MMMMMMMM.ZED");

  pc::InputScript load;
  load.Type("lwwwwwwww\r");
  EditorRun& loaded = Editor(load, {arg});
  EXPECT_EQ(loaded.state->PicWidth, 2);
  ExpectNameBoxShows(loaded.screen(), "WWWWWWWW.ZED", "Load As");

  pc::InputScript cancel;
  cancel.Type("lab\x1b");
  EditorRun& cancelled = Editor(cancel, {arg});
  ExpectNameBoxShows(cancelled.screen(), LongestFit(textutil::UpperCase866(longName)), "Esc");
}

TEST_F(NameBox, NewAndUndoPutTheTitleBackWithTheName) {
  Put("Pictures/house.zed", PictureFile(3, 2, PatternCells(3, 2)));
  const std::string arg = (dir / "Pictures" / "house.zed").string();
  pc::InputScript newPicture;
  newPicture.Type("n");
  EditorRun& untitled = Editor(newPicture, {arg});
  EXPECT_EQ(untitled.host.windowTitle(), "ZEDcells");
  pc::InputScript undo;
  undo.Type("n\x1a");  // Ctrl+Z
  EditorRun& back = Editor(undo, {arg});
  EXPECT_EQ(back.host.windowTitle(), "ZEDcells - " + arg);
  ExpectNameBoxShows(back.screen(), "HOUSE.ZED", "undo");
}

}  // namespace
