// The built programs in a real window on a hostile machine: where they read a picture or the
// clipboard, another program's named pipe, a socket or a device, or a sparse file of 100 GiB.
// The kernel is in the loop here: each read is answered at once, the window comes up, and the
// exit key, a closed window or SIGTERM ends the program within a generous bound (a hang check,
// not a measurement).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/hostile_files.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::Screenshot;
using e2e::WindowedProgram;
using testing_support::NotAFile;
using Clock = std::chrono::steady_clock;

constexpr e2e::Duration kBound{5000};

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class HostileFilesE2e : public ::testing::Test {
 protected:
  std::unique_ptr<WindowedProgram> Start(const char* path, const char* title, std::vector<std::string> args) {
    return std::make_unique<WindowedProgram>(WindowedProgram::Options{
        .path = path, .args = std::move(args), .workingDirectory = scratch_.dir, .title = title,
        .environment = {}});
  }
  // The editor's start-up screen (its logo's frame), or the viewer's picture screen (the raised
  // border and the divider), up within the bound.
  static bool EditorShows(WindowedProgram& p) {
    return p.WaitForWindow(kBound) &&
           p.WaitForScreen([&](const Screenshot& s) { return p.Shows(s, 0, 10, 30); }, kBound).has_value();
  }
  static bool ViewerShows(WindowedProgram& p) {
    return p.WaitForWindow(kBound) &&
           p.WaitForScreen([&](const Screenshot& s) { return p.Shows(s, 3, 3, 24) && p.Shows(s, 490, 300, 22); },
                           kBound)
               .has_value();
  }

  const testing_support::ScratchDirectory scratch_{"zed-hostile-e2e"};
};

enum class Read { StartUp, LoadAs, Paste };

// The editor reads the thing (at start-up, with Load As of THING, with F5), then takes E.
TEST_F(HostileFilesE2e, TheEditorRefusesWhatIsNoFileAndTakesTheNextKey) {
  const NotAFile::Kind kinds[] = {NotAFile::Kind::HeldPipe, NotAFile::Kind::Socket, NotAFile::Kind::ZeroDevice};
  for (const Read r : {Read::StartUp, Read::LoadAs, Read::Paste}) {
    for (const NotAFile::Kind kind : kinds) {
      const char* where = r == Read::StartUp ? "start-up" : r == Read::LoadAs ? "Load As" : "paste";
      SCOPED_TRACE(std::string(where) + ", " + NotAFile::Describe(kind));
      NotAFile thing(kind, scratch_.dir / (r == Read::Paste ? "ZEDCELLS.TMP" : "THING.ZED"));
      auto editor = Start(ZEDCELLS_PATH, "ZEDcells", r == Read::StartUp ? std::vector<std::string>{"thing.zed"}
                                                                        : std::vector<std::string>{});
      ASSERT_TRUE(EditorShows(*editor)) << editor->Errors();
      ASSERT_TRUE(editor->Focus());
      if (r == Read::LoadAs) {
        ASSERT_TRUE(editor->Key("l t h i n g Return"));
      } else if (r == Read::Paste) {
        ASSERT_TRUE(editor->Key("F5"));
      }
      ASSERT_TRUE(editor->Key("e"));
      EXPECT_EQ(editor->WaitForExit(kBound), 0) << "the key after the read was never taken";
    }
  }
}

TEST_F(HostileFilesE2e, TheViewerRefusesWhatIsNoFileAndEnds) {
  for (const NotAFile::Kind kind : NotAFile::All()) {
    SCOPED_TRACE(NotAFile::Describe(kind));
    NotAFile thing(kind, scratch_.dir / "THING.ZED");
    auto viewer = Start(ZEDSHOW_PATH, "ZEDshow", {"thing.zed"});
    EXPECT_EQ(viewer->WaitForExit(kBound), 0);
    EXPECT_EQ(viewer->Output(), "");
  }
}

// 100 GiB without a CR, with the largest sizes, with a real header: the window shows at once and
// every ending is taken at once.
TEST_F(HostileFilesE2e, SparseFilesOf100GiBShowAtOnceAndEndAtOnce) {
  enum class Ending { Key, Term, Close };
  const Ending endings[] = {Ending::Key, Ending::Term, Ending::Close};
  int n = 0;
  for (const testing_support::SparseCase& c : testing_support::SparseCases()) {
    const Ending ending = endings[n++ % 3];
    SCOPED_TRACE(c.what);
    testing_support::PutSparse(scratch_.dir / "S.ZED", c.head);
    for (const bool viewer : {false, true}) {
      const auto start = Clock::now();
      auto p = viewer ? Start(ZEDSHOW_PATH, "ZEDshow", {"s.zed"}) : Start(ZEDCELLS_PATH, "ZEDcells", {"s.zed"});
      ASSERT_TRUE(viewer ? ViewerShows(*p) : EditorShows(*p)) << (viewer ? "viewer" : "editor") << p->Errors();
      const long long shown = MsSince(start);
      const auto asked = Clock::now();
      switch (ending) {
        case Ending::Key:
          ASSERT_TRUE(p->Focus());
          ASSERT_TRUE(p->Key("e"));
          break;
        case Ending::Term: ASSERT_EQ(kill(p->pid(), SIGTERM), 0); break;
        case Ending::Close: ASSERT_TRUE(p->CloseWindow()); break;
      }
      EXPECT_EQ(p->WaitForExit(kBound), 0) << (viewer ? "viewer" : "editor");
      std::cout << (viewer ? "viewer" : "editor") << ", " << c.what << ": shown after " << shown
                << " ms, ended " << MsSince(asked) << " ms after it was asked\n";
    }
  }
}

}  // namespace
