// The built ZEDcells in a real window, ended after a change no save has written: by E, by Esc,
// by closing the window and by SIGTERM. Each leaves exactly one recovery file holding the
// picture byte for byte, names it on standard error after the banner, and `--recover` opens it
// again; after a save, or with no change, nothing is kept.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/editor_banner.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::TwoBanners;
using e2e::WindowedProgram;

enum class Ending { KeyE, KeyEsc, Close, Term };

// F4 twice fills the one-cell rectangle at the start-up cursor cell (1, 1) in colour 1.
constexpr const char* kChange = "F4 F4";

std::string PictureWithCorner() {
  std::string cells(1600, '\0');
  cells[0] = '\x01';
  return testing_support::PictureFile(40, 40, cells);
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
  return files;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Session {
  const testing_support::ScratchDirectory& scratch;
  fs::path state() const { return scratch.dir / "state"; }
  fs::path recovery() const { return state() / "zedcells"; }

  WindowedProgram::Options Options(std::vector<std::string> args = {}) const {
    return {.path = ZEDCELLS_PATH, .args = std::move(args), .workingDirectory = scratch.dir,
            .title = "ZEDcells", .environment = {{"XDG_STATE_HOME", state().string()}},
            .stdoutClosed = false};
  }
};

void End(WindowedProgram& program, Ending ending) {
  switch (ending) {
    case Ending::KeyE: ASSERT_TRUE(program.Key("e")); break;
    case Ending::KeyEsc: ASSERT_TRUE(program.Key("Escape")); break;
    case Ending::Close: ASSERT_TRUE(program.CloseWindow()); break;
    case Ending::Term: ASSERT_EQ(kill(program.pid(), SIGTERM), 0); break;
  }
}

// Waits until the change shows: cell (1, 1) of the edit area in colour 1.
void WaitForChange(WindowedProgram& program) {
  ASSERT_TRUE(program.WaitForScreen([&](const e2e::Screenshot& shot) {
    return program.Shows(shot, 10, 10, 1);
  })) << "the change never showed";
}

TEST(Recovery, EachEndingAfterAChangeKeepsOneFileEqualToThePicture) {
  const struct {
    const char* what;
    Ending ending;
  } cases[] = {{"E", Ending::KeyE}, {"Esc", Ending::KeyEsc}, {"a closed window", Ending::Close},
               {"SIGTERM", Ending::Term}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::ScratchDirectory scratch("zedcells-recovery");
    const Session session{scratch};
    std::string errors;
    {
      WindowedProgram program(session.Options());
      ASSERT_TRUE(program.WaitForWindow()) << program.Errors();
      ASSERT_TRUE(program.Focus());
      ASSERT_TRUE(program.Key(kChange));
      WaitForChange(program);
      End(program, c.ending);
      EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
      EXPECT_EQ(program.OutputLines(), TwoBanners()) << program.Output();
      errors = program.Errors();
    }
    const std::vector<fs::path> kept = FilesIn(session.recovery());
    ASSERT_EQ(kept.size(), 1u) << errors;
    EXPECT_EQ(Read(kept[0]), PictureWithCorner());
    EXPECT_NE(errors.find("ZEDcells: the unsaved picture is kept in " + kept[0].string() +
                          "; open it again with: ZEDcells --recover\n"),
              std::string::npos)
        << errors;
    EXPECT_TRUE(scratch.List().count("state") == 1 && scratch.List().size() == 1);

    // --recover opens it as an untitled picture: the cell is back, the name box says so.
    WindowedProgram again(session.Options({"--recover"}));
    ASSERT_TRUE(again.WaitForWindow()) << again.Errors();
    WaitForChange(again);
    ASSERT_TRUE(again.Focus());
    ASSERT_TRUE(again.Key("e"));
    EXPECT_EQ(again.WaitForExit(), 0);
    EXPECT_EQ(FilesIn(session.recovery()).size(), 1u) << "reopened unchanged: nothing more kept";
  }
}

TEST(Recovery, NothingIsKeptAfterASaveOrWithoutAChange) {
  const struct {
    const char* what;
    const char* keys;
  } cases[] = {{"no change", ""}, {"a change saved with S", "F4 F4 s a b Return"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing_support::ScratchDirectory scratch("zedcells-recovery");
    const Session session{scratch};
    WindowedProgram program(session.Options());
    ASSERT_TRUE(program.WaitForWindow()) << program.Errors();
    ASSERT_TRUE(program.Focus());
    if (*c.keys != '\0') {
      ASSERT_TRUE(program.Key(c.keys));
      ASSERT_TRUE(e2e::WaitUntil([&] { return fs::exists(scratch.dir / "AB.ZED"); }));
    }
    ASSERT_TRUE(program.Key("e"));
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_TRUE(FilesIn(session.recovery()).empty());
    EXPECT_EQ(program.Errors(), "");
  }
}

// Started from a menu, standard error goes where nobody looks: the desktop's notification
// service tells where the picture went and how to reopen it. Here standard error is a file, and
// the session bus the test's own.
TEST(Recovery, AKeptPictureIsToldOfByADesktopNotification) {
  for (const bool changed : {true, false}) {
    SCOPED_TRACE(changed ? "after a change" : "without a change");
    const testing_support::ScratchDirectory scratch("zedcells-notified");
    testing_support::PrivateSessionBus bus(scratch.dir);
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(bus.StartNotificationService(ZED_NOTIFICATION_SERVICE));
    const Session session{scratch};
    WindowedProgram::Options options = session.Options();
    options.environment.push_back({"DBUS_SESSION_BUS_ADDRESS", bus.Address()});
    WindowedProgram program(options);
    ASSERT_TRUE(program.WaitForWindow()) << program.Errors();
    ASSERT_TRUE(program.Focus());
    if (changed) {
      ASSERT_TRUE(program.Key(kChange));
      WaitForChange(program);
    }
    ASSERT_TRUE(program.Key("e"));
    EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
    const std::vector<fs::path> kept = FilesIn(session.recovery());
    if (!changed) {
      EXPECT_TRUE(kept.empty());
      EXPECT_EQ(bus.Notifications(), std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(kept.size(), 1u) << program.Errors();
    ASSERT_TRUE(bus.WaitForNotifications(1));
    EXPECT_EQ(bus.Notifications(),
              std::vector<std::string>{"ZEDcells\tThe unsaved picture is kept\tIt is in " + kept[0].string() +
                                       ". Open it again with \"Open the last recovered picture\" in the "
                                       "menu, or: ZEDcells --recover\tzedcells"});
  }
}

}  // namespace
