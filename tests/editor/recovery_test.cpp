// Nothing painted is lost at exit: the recovery file the exit leaves when changes were not
// saved, what counts as nothing to keep, the newest 20 kept, --recover and --recover --list, and
// a state directory that cannot be written.
#include "editor/recovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/editor_banner.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// The console as the scripted host keeps it: the banner at the start and at the exit.
std::string TwoBannersText() {
  std::string text;
  for (const std::string& line : e2e::TwoBanners()) text += line + "\n";
  return text;
}
using namespace editor_test;
using testing_support::PatternCells;
using testing_support::PictureFile;

// XDG_STATE_HOME set for the test, and put back afterwards.
class StateHome {
 public:
  explicit StateHome(const fs::path& dir) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved_ = old;
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
  }
  ~StateHome() {
    if (saved_) ::setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

// A picture of 40 x 40 with cell (x, y) painted `color`, the rest 0, as a file.
std::string PaintedPicture(int x, int y, char color) {
  std::string cells(1600, '\0');
  cells[static_cast<std::size_t>((y - 1) * 40 + (x - 1))] = color;
  return PictureFile(40, 40, cells);
}

class Recovery : public testing_support::ScratchDirTest {
 protected:
  Recovery() : state_(dir / "state") {}

  fs::path RecoveryDir() const { return dir / "state" / "zedcells"; }

  EditorRun& Editor(pc::InputScript script, std::vector<std::string> args = {},
                    RunEnd end = RunEnd::Exit) {
    runs_.push_back(std::make_unique<EditorRun>(std::move(script)));
    EditorRun& run = *runs_.back();
    run.machine.workingDirectory() = dir;
    run.machine.args() = std::move(args);
    result = run.Run(end);
    return run;
  }

  std::vector<fs::path> Kept() const {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(RecoveryDir(), ec)) files.push_back(e.path());
    return files;
  }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  pc::RunResult result;

 private:
  StateHome state_;
  std::vector<std::unique_ptr<EditorRun>> runs_;
};

// Paints cell (2, 3) with colour 1 (the start-up colour) at the start-up cursor speed.
pc::InputScript& Paint(pc::InputScript& script) {
  return script.MoveTo(CellCenter(2), CellCenter(3)).Click(1);
}

TEST_F(Recovery, EveryExitAfterAnUnsavedChangeKeepsThePictureByteForByte) {
  struct Case {
    const char* what;
    void (*end)(pc::InputScript&);
  };
  const std::vector<Case> cases = {
      {"E", [](pc::InputScript& s) { s.Key('E'); }},
      {"e", [](pc::InputScript& s) { s.Key('e'); }},
      {"Esc", [](pc::InputScript& s) { s.Key(27); }},
      {"the window closed", [](pc::InputScript& s) { s.CloseWindow(); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(RecoveryDir());
    pc::InputScript script;
    Paint(script);
    c.end(script);
    EditorRun& run = Editor(script);
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u) << c.what;
    EXPECT_EQ(Read(kept[0]), PaintedPicture(2, 3, 1)) << c.what;
    EXPECT_TRUE(kept[0].filename().string().starts_with("UNTITLED-")) << kept[0];
    // The exit as before: graphics closed, the banner twice; then the line on standard error.
    EXPECT_EQ(run.host.console(), TwoBannersText()) << c.what;
    EXPECT_EQ(run.host.errors(), "ZEDcells: the unsaved picture is kept in " + kept[0].string() +
                                     "; open it again with: ZEDcells --recover\n")
        << c.what;
    EXPECT_EQ(fs::status(RecoveryDir()).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

TEST_F(Recovery, NothingIsKeptWhenNothingWouldBeLost) {
  Put("PIC.ZED", PictureFile(5, 4, PatternCells(5, 4)));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string keys;  // after an optional paint
    bool paint;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"no change", {}, "e", false, false},
      {"a loaded picture, no change", {"PIC.ZED"}, "e", false, false},
      {"painted, then saved with S", {}, "sNEW\re", true, false},
      {"a loaded picture painted, then saved with R", {"PIC.ZED"}, "re", true, false},
      {"painted, then undone", {}, "\x1a" "e", true, false},
      {"a loaded picture painted, then undone", {"PIC.ZED"}, "\x1a" "e", true, false},
      {"New on the empty untitled picture", {}, "ne", false, false},
      {"a loaded picture, then New", {"PIC.ZED"}, "ne", false, false},
      {"a colour and zoom changed", {}, "+-e", false, false},
      // and the cases that do lose something
      {"painted, saved, painted again", {}, "sNEW2\r", true, true},
      {"painted, undone, redone", {}, "\x1a\x19" "e", true, true},
      {"a loaded picture, then Format", {"PIC.ZED"}, "f\b7\r\r" "e", false, true},
      {"a loaded picture, New, undone, Format", {"PIC.ZED"}, "n\x1a" "f\b9\r\re", false, true},
  };
  for (const Case& c : cases) {
    fs::remove_all(RecoveryDir());
    pc::InputScript script;
    if (c.paint) Paint(script);
    script.Type(c.keys);
    if (std::string(c.what) == "painted, saved, painted again") {
      script.MoveTo(CellCenter(4), CellCenter(4)).Click(1).Key('e');
    }
    EditorRun& run = Editor(script, c.args);
    EXPECT_EQ(Kept().size(), c.kept ? 1u : 0u) << c.what;
    EXPECT_EQ(run.host.errors().empty(), !c.kept) << c.what << ": " << run.host.errors();
  }
}

TEST_F(Recovery, TheNameTellsThePictureAndTheNewest20AreKept) {
  Put("house.zed", PictureFile(3, 3, PatternCells(3, 3)));
  fs::create_directories(RecoveryDir());
  // 22 older recovery files, a file of another name and a directory of the recovery form.
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 22; ++i) {
    const fs::path p = RecoveryDir() / ("OLD-20200101-0000" + std::to_string(10 + i) + "-1.ZED");
    std::ofstream(p) << "old";
    fs::last_write_time(p, now - std::chrono::hours(100 - i));
  }
  std::ofstream(RecoveryDir() / "notes.txt") << "mine";
  fs::create_directory(RecoveryDir() / "DIR-20200101-000000-1.ZED");

  pc::InputScript script;
  Paint(script).Key('e');
  Editor(script, {"house.zed"});
  const std::vector<zed::editor::RecoveredPicture> kept = zed::editor::ListRecovered(RecoveryDir());
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_TRUE(kept[0].path.filename().string().starts_with("HOUSE-")) << kept[0].path;
  // The three oldest went; the newest of the old ones stayed.
  EXPECT_FALSE(fs::exists(RecoveryDir() / "OLD-20200101-000010-1.ZED"));
  EXPECT_FALSE(fs::exists(RecoveryDir() / "OLD-20200101-000012-1.ZED"));
  EXPECT_TRUE(fs::exists(RecoveryDir() / "OLD-20200101-000013-1.ZED"));
  EXPECT_TRUE(fs::exists(RecoveryDir() / "OLD-20200101-000031-1.ZED"));
  EXPECT_TRUE(fs::exists(RecoveryDir() / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(RecoveryDir() / "DIR-20200101-000000-1.ZED"));
}

// The page runs the editor again in the same module, under the same process id: a second
// picture kept within the same second must not replace the first.
TEST_F(Recovery, ASecondPictureKeptInTheSameSecondKeepsTheFirst) {
  fs::create_directories(RecoveryDir());
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> earlier;
  for (std::time_t t = now; t <= now + 2; ++t) {
    earlier.push_back(RecoveryDir() / zed::editor::RecoveryFileName("", t, ::getpid()));
    std::ofstream(earlier.back()) << "kept before";
  }

  pc::InputScript script;
  Paint(script).Key('e');
  Editor(script);
  for (const fs::path& p : earlier) EXPECT_EQ(Read(p), "kept before") << p;
  std::vector<fs::path> added;
  for (const fs::path& p : Kept())
    if (std::find(earlier.begin(), earlier.end(), p) == earlier.end()) added.push_back(p);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added[0].filename().string().ends_with("-" + std::to_string(::getpid()) + "-2.ZED"))
      << added[0];
  EXPECT_EQ(Read(added[0]), PaintedPicture(2, 3, 1));
  // Listed and pruned like any other recovery file.
  const std::vector<zed::editor::RecoveredPicture> listed = zed::editor::ListRecovered(RecoveryDir());
  EXPECT_EQ(listed.size(), 4u);
}

TEST_F(Recovery, RecoverOpensTheNewestOrTheOneNamedAsAnUntitledPicture) {
  fs::create_directories(RecoveryDir());
  const fs::path older = RecoveryDir() / "A-20261220-100000-1.ZED";
  const fs::path newer = RecoveryDir() / "B-20261220-090000-2.ZED";  // newer by its write time
  Put("state/zedcells/" + older.filename().string(), PictureFile(4, 2, PatternCells(4, 2)));
  Put("state/zedcells/" + newer.filename().string(), PictureFile(6, 3, PatternCells(6, 3)));
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(older, now - std::chrono::hours(2));
  fs::last_write_time(newer, now - std::chrono::hours(1));

  EditorRun& newest = Editor(pc::InputScript().Key('e'), {"--recover"});
  EXPECT_EQ(newest.state->PicWidth, 6);
  EXPECT_EQ(newest.state->PicHeight, 3);
  EXPECT_TRUE(newest.state->FileName.empty());
  EXPECT_EQ(newest.state->PictureGrid[2][1], static_cast<std::uint8_t>(PatternCells(6, 3)[1]));
  EXPECT_EQ(TextMismatches(newest.screen(), MaskOf({{786, 100, "(Untitled)"}}, pc::GothicFont, 3),
                           {783, 101, 1022, 126}, 2, 0),
            0);
  EXPECT_TRUE(newest.host.tones().empty());
  EXPECT_EQ(newest.host.errors(), "");  // reopened unchanged: nothing more to keep
  EXPECT_EQ(Kept().size(), 2u);

  EditorRun& named = Editor(pc::InputScript().Key('e'), {"--recover", older.string()});
  EXPECT_EQ(named.state->PicWidth, 4);
  EXPECT_TRUE(named.state->FileName.empty());

  // A change to a recovered picture is kept anew; S then asks for a name as for any untitled one.
  pc::InputScript change;
  Paint(change).Key('e');
  Editor(change, {"--recover"});
  EXPECT_EQ(Kept().size(), 3u);

  EditorRun& list = Editor(pc::InputScript(), {"--recover", "--list"});
  EXPECT_EQ(list.host.graphicsEntered(), 0);
  const std::string out = list.host.console();
  const std::vector<zed::editor::RecoveredPicture> all = zed::editor::ListRecovered(RecoveryDir());
  ASSERT_EQ(all.size(), 3u);
  std::size_t at = 0;
  for (const zed::editor::RecoveredPicture& p : all) {  // newest first, each with its date
    const std::size_t found = out.find("  " + p.path.string() + "\n", at);
    ASSERT_NE(found, std::string::npos) << out;
    EXPECT_EQ(out[found - 9], ' ') << out;  // "YYYY-MM-DD HH:MM:SS  path"
    at = found + 1;
  }
  EXPECT_TRUE(all[2].path == older);

  // A list that does not reach standard output (a full disk) ends with exit code 1, and says so.
  EditorRun full{pc::InputScript()};
  full.host.SetConsoleWrites(false);
  full.machine.workingDirectory() = dir;
  full.machine.args() = {"--recover", "--list"};
  EXPECT_EQ(full.Run(RunEnd::Either).exitCode, 1);
  EXPECT_EQ(full.host.console(), out);
  EXPECT_EQ(full.host.errors(), "ZEDcells: the list of recovered pictures could not be written\n");
}

TEST_F(Recovery, RecoverWithNothingKeptSaysSoAndStartsNothing) {
  EditorRun& run = Editor(pc::InputScript(), {"--recover"}, RunEnd::Either);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(run.host.graphicsEntered(), 0);
  EXPECT_EQ(run.host.errors(), "ZEDcells: no recovered picture in " + RecoveryDir().string() + "\n");
  EditorRun& missing = Editor(pc::InputScript().Key('e'), {"--recover", "NOPE.ZED"});
  EXPECT_EQ(missing.host.errors().rfind("ZEDcells: ", 0), 0u);
  EXPECT_NE(missing.host.errors().find("NOPE.ZED: no such file\n"), std::string::npos)
      << missing.host.errors();
  EXPECT_EQ(missing.host.tones().size(), 1u);
}

// A state directory that cannot be had: the exit is the same (code 0, graphics closed, the
// banner twice), and standard error says why the picture could not be kept.
TEST_F(Recovery, AStateDirectoryThatCannotBeWrittenChangesNothingElse) {
  Put("state", "a file where the directory should be");
  pc::InputScript script;
  Paint(script).Key('e');
  EditorRun& run = Editor(script);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(run.host.inGraphics());
  EXPECT_EQ(run.host.console(), TwoBannersText());
  EXPECT_EQ(run.host.errors().rfind("ZEDcells: the unsaved picture could not be kept: ", 0), 0u)
      << run.host.errors();
  EXPECT_EQ(List(), (std::set<std::string>{"state"}));
}

}  // namespace
