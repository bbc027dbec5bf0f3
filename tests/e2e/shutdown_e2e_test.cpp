// The built ZEDcells ended from anywhere: the window closed, SIGTERM, SIGINT or SIGHUP (the
// terminal closed), at the loop, in a name or size field, during a selection, during a tone, in
// the middle of a save. Every time the
// program leaves through its exit (graphics closed, the banner printed again, exit code 0) and
// leaves no half-written file and no temporary behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/editor_banner.h"
#include "tests/support/scratch_directory.h"

namespace {

using e2e::TwoBanners;
using e2e::WindowedProgram;

enum class Ending { Close, Term, Int, Hup, HupTwice };

bool End(WindowedProgram& program, Ending ending) {
  switch (ending) {
    case Ending::Close: return program.CloseWindow();
    case Ending::Term: return kill(program.pid(), SIGTERM) == 0;
    case Ending::Int: return kill(program.pid(), SIGINT) == 0;
    case Ending::Hup: return kill(program.pid(), SIGHUP) == 0;
    case Ending::HupTwice:
      return kill(program.pid(), SIGHUP) == 0 && kill(program.pid(), SIGHUP) == 0;
  }
  return false;
}

// Only what a whole save writes: the picture, complete.
void ExpectNothingButAWholeSave(const testing_support::ScratchDirectory& scratch) {
  for (const std::string& name : scratch.List()) {
    EXPECT_EQ(name, "AB.ZED") << "left behind";
    EXPECT_EQ(std::filesystem::file_size(scratch.dir / name), 1646u) << name << " is not whole";
  }
}

struct Case {
  const char* where;
  const char* keys;  // xdotool key names, typed before the ending; empty: none
  Ending ending;
  int pauseMs;       // between the keys and the ending
};

TEST(Shutdown, FromAnywhereTheProgramLeavesThroughItsExit) {
  const Case cases[] = {
      {"the loop, SIGTERM", "", Ending::Term, 0},
      {"the loop, SIGINT", "", Ending::Int, 0},
      {"the name field, SIGINT", "s a b", Ending::Int, 300},
      {"the name field, closed window", "l x", Ending::Close, 300},
      {"the size field, SIGTERM", "f BackSpace 7", Ending::Term, 300},
      {"a selection, SIGTERM", "F3", Ending::Term, 300},
      {"a selection, closed window", "F9", Ending::Close, 300},
      {"a tone, SIGINT", "F5", Ending::Int, 40},
      {"a tone, closed window", "F6", Ending::Close, 40},
      {"a save just asked for, SIGTERM", "s a b Return", Ending::Term, 0},
      {"the loop, SIGHUP", "", Ending::Hup, 0},
      {"the size field, two SIGHUPs", "f BackSpace 7", Ending::HupTwice, 300},
      {"a tone, SIGHUP", "F5", Ending::Hup, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const testing_support::ScratchDirectory scratch("zedcells-stop");
    const std::string dir = scratch.dir;
    {
      WindowedProgram program({.path = ZEDCELLS_PATH, .args = {}, .workingDirectory = dir,
                               .title = "ZEDcells", .environment = {}, .stdoutClosed = false});
      ASSERT_TRUE(program.WaitForWindow()) << program.Errors();
      ASSERT_TRUE(program.Focus());
      if (*c.keys != '\0') {
        ASSERT_TRUE(program.Key(c.keys));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
      ASSERT_TRUE(End(program, c.ending));
      EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
      EXPECT_EQ(program.OutputLines(), TwoBanners()) << program.Output() << program.Errors();
    }
    ExpectNothingButAWholeSave(scratch);
  }
}

// A closed terminal while the picture is being written: the save either finishes or never
// starts, and the program still leaves through its exit. The hangup lands at a different moment
// of the save each round.
TEST(Shutdown, AHangupDuringASaveLeavesTheWholePictureOrNothing) {
  const int pausesMs[] = {0, 0, 2, 5, 8, 12, 16, 25, 40, 60};
  for (int pauseMs : pausesMs) {
    SCOPED_TRACE("hangup " + std::to_string(pauseMs) + " ms after Enter");
    const testing_support::ScratchDirectory scratch("zedcells-hup");
    {
      WindowedProgram program({.path = ZEDCELLS_PATH, .args = {}, .workingDirectory = scratch.dir.string(),
                               .title = "ZEDcells", .environment = {}, .stdoutClosed = false});
      ASSERT_TRUE(program.WaitForWindow()) << program.Errors();
      ASSERT_TRUE(program.Focus());
      ASSERT_TRUE(program.Key("s a b Return"));
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      ASSERT_TRUE(End(program, pauseMs % 2 == 0 ? Ending::HupTwice : Ending::Hup));
      EXPECT_EQ(program.WaitForExit(), 0) << program.Errors();
      EXPECT_EQ(program.OutputLines(), TwoBanners()) << program.Output() << program.Errors();
    }
    ExpectNothingButAWholeSave(scratch);
  }
}

}  // namespace
