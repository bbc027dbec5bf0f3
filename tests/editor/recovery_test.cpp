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
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/editor_banner.h"
#include "tests/support/other_user.h"
#include "tests/support/path_shapes.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/state_home.h"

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

using testing_support::StateHome;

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

// The recovery name of an untitled picture kept at `when` by this process, with "-n" for n > 1.
std::string UntitledName(std::time_t when, int n = 1) {
  std::string name = zed::editor::RecoveryFileName("", when, ::getpid());
  if (n > 1) name.insert(name.size() - 4, "-" + std::to_string(n));
  return name;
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
    // The same news for a user who never sees standard error: where, and how to reopen it.
    ASSERT_EQ(run.host.notifications().size(), 1u) << c.what;
    EXPECT_EQ(run.host.notifications()[0].from, "ZEDcells");
    EXPECT_EQ(run.host.notifications()[0].summary, "The unsaved picture is kept");
    EXPECT_EQ(run.host.notifications()[0].body,
              "It is in " + kept[0].string() +
                  ". Open it again with \"Open the last recovered picture\" in the menu, or: "
                  "ZEDcells --recover");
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
    EXPECT_EQ(run.host.notifications().size(), c.kept ? 1u : 0u) << c.what;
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

// The page runs the editor again in the same module, under the same process id, as this test
// does: two pictures kept within one second both stay, the second under the first's name with
// "-2".
TEST_F(Recovery, TwoPicturesKeptInTheSameSecondBothStay) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    fs::remove_all(RecoveryDir());
    const std::time_t before = std::time(nullptr);
    pc::InputScript first;
    Paint(first).Key('e');
    Editor(first);
    const std::vector<fs::path> afterFirst = Kept();
    pc::InputScript second;
    second.MoveTo(CellCenter(5), CellCenter(6)).Click(1).Key('e');
    Editor(second);
    if (std::time(nullptr) != before) continue;  // the runs straddled a second: once more

    ASSERT_EQ(afterFirst.size(), 1u);
    const fs::path& one = afterFirst[0];
    std::string two = one.filename().string();
    two.insert(two.size() - 4, "-2");
    EXPECT_EQ(Kept().size(), 2u);
    EXPECT_EQ(Read(one), PaintedPicture(2, 3, 1)) << one;
    EXPECT_EQ(Read(RecoveryDir() / two), PaintedPicture(5, 6, 1)) << two;
    const std::vector<zed::editor::RecoveredPicture> listed = zed::editor::ListRecovered(RecoveryDir());
    EXPECT_EQ(listed.size(), 2u);
    return;
  }
  FAIL() << "two editor runs never fitted into one second";
}

// Whatever already stands at a recovery name — another process's picture, a link someone left
// there, a directory — is neither replaced nor written through: the picture takes the next
// free name.
TEST_F(Recovery, NothingStandingAtARecoveryNameIsReplaced) {
  fs::create_directories(RecoveryDir());
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> files;
  for (std::time_t t = now; t <= now + 2; ++t) {
    files.push_back(RecoveryDir() / UntitledName(t));
    std::ofstream(files.back()) << "another process's";
    fs::create_symlink(dir / "planted.ZED", RecoveryDir() / UntitledName(t, 2));
    fs::create_directory(RecoveryDir() / UntitledName(t, 3));
  }

  pc::InputScript script;
  Paint(script).Key('e');
  EditorRun& run = Editor(script);
  for (const fs::path& p : files) EXPECT_EQ(Read(p), "another process's") << p;
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "planted.ZED"))) << "written through a link";
  const std::vector<zed::editor::RecoveredPicture> kept = zed::editor::ListRecovered(RecoveryDir());
  ASSERT_EQ(kept.size(), 4u);  // the three files there before, and the new one
  const fs::path& added = kept[0].path;
  EXPECT_TRUE(added.filename().string().ends_with("-" + std::to_string(::getpid()) + "-4.ZED")) << added;
  EXPECT_EQ(Read(added), PaintedPicture(2, 3, 1));
  EXPECT_EQ(run.host.errors(), "ZEDcells: the unsaved picture is kept in " + added.string() +
                                   "; open it again with: ZEDcells --recover\n");
}

// With the name and all its numbered names taken, the picture is not kept rather than put over
// one of them, and the exit says so.
TEST_F(Recovery, APictureWithEveryNameTakenIsNotKept) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    fs::remove_all(RecoveryDir());
    fs::create_directories(RecoveryDir());
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 1; ++t)
      for (int n = 1; n <= 1000; ++n) std::ofstream(RecoveryDir() / UntitledName(t, n)) << "taken";

    pc::InputScript script;
    Paint(script).Key('e');
    EditorRun& run = Editor(script);
    if (std::time(nullptr) > now + 1) continue;  // kept at a moment not prepared: once more

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(run.host.console(), TwoBannersText());
    EXPECT_EQ(run.host.errors().rfind("ZEDcells: the unsaved picture could not be kept: ", 0), 0u)
        << run.host.errors();
    EXPECT_TRUE(run.host.errors().ends_with(": it and its 999 numbered names are taken\n"))
        << run.host.errors();
    const std::vector<fs::path> kept = Kept();
    EXPECT_EQ(kept.size(), 2000u);
    for (const fs::path& p : kept) ASSERT_EQ(Read(p), "taken") << p;
    return;
  }
  FAIL() << "the runs never fitted into the two seconds prepared";
}

// Pictures kept at the same moment by one process (the page's, or processes sharing an id in
// namespaces of their own) race for one name: each must still get a name of its own.
TEST_F(Recovery, PicturesKeptAtTheSameMomentEachGetANameOfTheirOwn) {
  constexpr int kAtOnce = 8;
  std::vector<std::unique_ptr<zed::editor::EditorState>> pictures;
  for (int i = 0; i < kAtOnce; ++i) {
    pictures.push_back(std::make_unique<zed::editor::EditorState>());
    pictures.back()->PictureGrid[2][3] = static_cast<std::uint8_t>(i + 1);
  }
  for (int round = 0; round < 20; ++round) {
    fs::remove_all(RecoveryDir());
    fs::create_directories(RecoveryDir());
    std::latch start(kAtOnce);
    std::vector<zed::editor::KeepResult> results(kAtOnce);
    {
      std::vector<std::jthread> keepers;
      for (int i = 0; i < kAtOnce; ++i) {
        keepers.emplace_back([&, i] {
          start.arrive_and_wait();
          results[static_cast<std::size_t>(i)] =
              zed::editor::KeepRecoveryFile(*pictures[static_cast<std::size_t>(i)], RecoveryDir());
        });
      }
    }
    std::set<fs::path> names;
    for (int i = 0; i < kAtOnce; ++i) {
      const zed::editor::KeepResult& r = results[static_cast<std::size_t>(i)];
      ASSERT_FALSE(r.kept.empty()) << r.why;
      names.insert(r.kept);
      EXPECT_TRUE(Read(r.kept) == PaintedPicture(2, 3, static_cast<char>(i + 1)))
          << r.kept << " does not hold picture " << i + 1 << " (round " << round << ")";
    }
    EXPECT_EQ(names.size(), std::size_t{kAtOnce}) << "round " << round;
    EXPECT_EQ(Kept().size(), std::size_t{kAtOnce}) << "round " << round;
    if (HasFailure()) return;
  }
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

// After "--recover --" the next argument names the recovery file, even one named like an option.
TEST_F(Recovery, RecoverTakesTheNameAfterADoubleDashAsTheFile) {
  fs::create_directories(RecoveryDir());
  Put("state/zedcells/A-20261220-100000-1.ZED", PictureFile(4, 2, PatternCells(4, 2)));
  Put("--list", PictureFile(7, 5, PatternCells(7, 5)));
  EditorRun& named = Editor(pc::InputScript().Key('e'), {"--recover", "--", "--list"});
  EXPECT_EQ(named.host.graphicsEntered(), 1);
  EXPECT_EQ(named.state->PicWidth, 7);
  EXPECT_TRUE(named.state->FileName.empty());
  EditorRun& newest = Editor(pc::InputScript().Key('e'), {"--recover", "--"});
  EXPECT_EQ(newest.state->PicWidth, 4);
  EXPECT_TRUE(newest.host.tones().empty());
}

TEST_F(Recovery, RecoverWithNothingKeptSaysSoAndStartsNothing) {
  EditorRun& run = Editor(pc::InputScript(), {"--recover"}, RunEnd::Either);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(run.host.graphicsEntered(), 0);
  EXPECT_EQ(run.host.errors(), "ZEDcells: no recovered picture in " + RecoveryDir().string() + "\n");
  ASSERT_EQ(run.host.notifications().size(), 1u);
  EXPECT_EQ(run.host.notifications()[0].summary, "No recovered picture");
  EXPECT_NE(run.host.notifications()[0].body.find(RecoveryDir().string()), std::string::npos);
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
  ASSERT_EQ(run.host.notifications().size(), 1u);
  EXPECT_EQ(run.host.notifications()[0].summary, "The unsaved picture could not be kept");
  EXPECT_TRUE(run.host.errors().ends_with(run.host.notifications()[0].body + "\n")) << run.host.errors();
}

// The kept picture is the user's alone: mode 0600 whatever the umask, in a directory of mode
// 0700; a store others may open is made private before anything goes into it.
TEST_F(Recovery, TheKeptPictureIsTheUsersAloneWhateverTheUmaskAndTheStoresMode) {
  const mode_t umask = ::umask(0);
  struct Case {
    const char* what;
    int storeMode;  // -1: no store yet
  } const cases[] = {{"a store made now", -1}, {"a store of mode 0755", 0755}, {"a store of mode 0777", 0777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(RecoveryDir());
    if (c.storeMode >= 0) {
      fs::create_directories(RecoveryDir());
      fs::permissions(RecoveryDir(), fs::perms(c.storeMode));
    }
    pc::InputScript script;
    Paint(script).Key('e');
    EditorRun& run = Editor(script);
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u) << run.host.errors();
    EXPECT_EQ(fs::status(kept[0]).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(RecoveryDir()).permissions(), fs::perms::owner_all);
  }
  ::umask(umask);
}

// A store that is a link (even the user's own, to the user's own folder) or that belongs to
// another user takes nothing: one line says why, the exit is as ever, and --recover and
// --recover --list say the same and end with code 1, opening nothing.
TEST_F(Recovery, AStoreThatIsALinkOrAnotherUsersIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string why;
  } const cases[] = {
      {"a link to a folder of the user's",
       [&] {
         fs::create_directories(dir / "folder");
         fs::create_symlink(dir / "folder", RecoveryDir());
       },
       ": is a symbolic link; not followed"},
      {"a dangling link",
       [&] { fs::create_symlink(dir / "nowhere", RecoveryDir()); },
       ": is a symbolic link; not followed"},
      {"another user's directory",
       [&] {
         fs::create_directories(RecoveryDir());
         fs::permissions(RecoveryDir(), fs::perms(0700));
         ASSERT_EQ(::chown(RecoveryDir().c_str(), testing_support::kPlanterUid, testing_support::kPlanterUid), 0);
       },
       ": the directory belongs to another user"},
      {"a file", [&] { Put("state/zedcells", "a file"); }, ": not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "state");
    fs::remove_all(dir / "folder");
    fs::create_directories(dir / "state");
    c.make();
    // A picture of the recovery form where a followed link would have led.
    if (fs::is_directory(dir / "folder")) Put("folder/OLD-20200101-000000-1.ZED", PictureFile(2, 2, "\x01\x02\x03\x04"));
    const auto before = fs::is_directory(dir / "folder") ? List("folder") : std::set<std::string>{};
    const std::string line = "ZEDcells: " + RecoveryDir().string() + c.why + "\n";

    pc::InputScript script;
    Paint(script).Key('e');
    EditorRun& exit = Editor(script);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(exit.host.console(), TwoBannersText());
    EXPECT_EQ(exit.host.errors(), "ZEDcells: the unsaved picture could not be kept: " + line.substr(10));
    if (fs::is_directory(dir / "folder")) {
      EXPECT_EQ(List("folder"), before) << "nothing kept through the link";
    }

    EditorRun& recover = Editor(pc::InputScript(), {"--recover"}, RunEnd::Either);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(recover.host.graphicsEntered(), 0);
    EXPECT_EQ(recover.host.errors(), line);
    EditorRun& list = Editor(pc::InputScript(), {"--recover", "--list"}, RunEnd::Either);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(list.host.console().find("OLD-"), std::string::npos) << list.host.console();
    EXPECT_EQ(list.host.errors(), line);
  }
}

// --recover reads the newest picture through the store it opened and listed: a directory put
// under the store's name afterwards is not read, whatever it holds.
TEST_F(Recovery, RecoverReadsThroughTheStoreItOpened) {
  Put("state/zedcells/A-20261220-100000-1.ZED", PictureFile(4, 2, PatternCells(4, 2)));
  const zed::editor::RecoveryStore store = zed::editor::OpenRecoveryStore(RecoveryDir(), false);
  ASSERT_TRUE(store.dir.IsOpen()) << store.why;
  const std::vector<zed::editor::RecoveredPicture> listed = zed::editor::ListRecovered(store.dir, RecoveryDir());
  ASSERT_EQ(listed.size(), 1u);
  fs::rename(RecoveryDir(), dir / "state/moved");
  Put("state/zedcells/A-20261220-100000-1.ZED", PictureFile(7, 7, PatternCells(7, 7)));
  Put("state/zedcells/B-20261220-100000-1.ZED", PictureFile(8, 8, PatternCells(8, 8)));
  EXPECT_EQ(zed::editor::ListRecovered(store.dir, RecoveryDir()).size(), 1u);

  EditorRun run(pc::InputScript().Key('e'));
  run.machine.workingDirectory() = dir;
  run.state->Startup.kind = zed::editor::StartupPicture::Kind::Recovered;
  run.state->Startup.recovered = listed.front().path;
  run.state->Startup.store = store.dir;
  run.Run();
  EXPECT_EQ(run.state->PicWidth, 4);
  EXPECT_EQ(run.state->PicHeight, 2);
  EXPECT_EQ(run.host.errors(), "");
}

// As two ordinary users, XDG_STATE_HOME in a shared directory: a link another user planted
// under the store's name (to a folder of the victim's) takes nothing, a directory of theirs
// neither; the store the victim's editor makes there is out of the other user's reach.
TEST(RecoveryInASharedDirectory, AnotherUserNeitherRedirectsNorReadsTheKeptPicture) {
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can act as the two users";
  using testing_support::kPlanterUid;
  using testing_support::kVictimUid;
  testing_support::SharedLayout layout;
  StateHome state(layout.dir / "shared");
  const fs::path store = layout.dir / "shared/zedcells";
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool kept;
  } const cases[] = {
      {"another user's link to the victim's folder",
       [&] {
         fs::create_symlink("../home/docs", store);
         ASSERT_EQ(::lchown(store.c_str(), kPlanterUid, kPlanterUid), 0);
       },
       false},
      {"another user's directory anyone may write",
       [&] {
         fs::create_directory(store);
         fs::permissions(store, fs::perms(0777));
         ASSERT_EQ(::chown(store.c_str(), kPlanterUid, kPlanterUid), 0);
       },
       false},
      {"nothing there yet", [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!layout.Make({{"profile", "the victim's own file"}})) GTEST_SKIP() << "the victim cannot reach " << layout.dir;
    c.plant();
    const auto exited = testing_support::RunAsUser(kVictimUid, [&] {
      pc::InputScript script;
      Paint(script).Key('e');
      EditorRun run(script);
      run.machine.workingDirectory() = layout.dir / "home/docs";
      run.Run();
      return run.host.errors();
    });
    ASSERT_TRUE(exited);
    EXPECT_EQ(layout.List("home/docs"), std::set<std::string>{"profile"});
    if (!c.kept) {
      EXPECT_TRUE(exited->starts_with("ZEDcells: the unsaved picture could not be kept: " + store.string() + ": "))
          << *exited;
      continue;
    }
    ASSERT_TRUE(exited->starts_with("ZEDcells: the unsaved picture is kept in " + store.string() + "/"))
        << *exited;
    const std::set<std::string> files = layout.List("shared/zedcells");
    ASSERT_EQ(files.size(), 1u);
    const fs::path kept = store / *files.begin();
    const auto peek = testing_support::RunAsUser(kPlanterUid, [&] {
      std::ifstream in(kept, std::ios::binary);
      return std::string(in ? "read" : "refused");
    });
    ASSERT_TRUE(peek);
    EXPECT_EQ(*peek, "refused") << "the other user reads nothing of it";
    const auto own = testing_support::RunAsUser(kVictimUid, [&] {
      std::ifstream in(kept, std::ios::binary);
      return std::string(in ? "read" : "refused");
    });
    EXPECT_EQ(own, std::optional<std::string>("read"));
  }
}

}  // namespace
