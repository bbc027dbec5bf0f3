// The built ZEDcells and ZEDshow where no window can be opened, as over SSH without a display:
// after the library's own failure line, one line on standard error says why in a Linux user's
// terms (no display at all, or which display refused and what its library said), nothing of
// the Wayland library's noise, and the exit code stays the library's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/editor_banner.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using e2e::WindowedProgram;
using Environment = std::vector<std::pair<std::string, std::string>>;

const std::string kFailureLine = "BGI Error: Graphics not initialized (use InitGraph)";

// An X display nobody serves: no socket and no lock of that number.
std::string UnservedDisplay() {
  for (int n = 4000 + ::getpid() % 1000;; ++n) {
    const std::string number = std::to_string(n);
    std::error_code ec;
    if (!fs::exists("/tmp/.X11-unix/X" + number, ec) && !fs::exists("/tmp/.X" + number + "-lock", ec))
      return ":" + number;
  }
}

// Every variable that tells where a window could go, unset; `set` then sets some.
Environment Only(Environment set) {
  Environment env = {{"DISPLAY", ""},         {"WAYLAND_DISPLAY", ""}, {"WAYLAND_SOCKET", ""},
                     {"XDG_RUNTIME_DIR", ""}, {"SDL_VIDEODRIVER", ""}};
  env.insert(env.end(), set.begin(), set.end());
  return env;
}

struct Program {
  const char* name;
  const char* path;
  std::vector<std::string> args;
  std::vector<std::string> outputBefore;  // what the program prints before the failure line
};

class NoDisplay : public ::testing::Test, public testing_support::ScratchDirectory {
 protected:
  NoDisplay() : ScratchDirectory("zed-no-display-e2e") {
    Put("PIC.ZED", "T\r\n1\r\n1\r\n\x05");
    fs::create_directory(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
  }

  std::vector<Program> Programs() const {
    return {{"ZEDcells", ZEDCELLS_PATH, {}, e2e::BannerLines()},
            {"ZEDshow", ZEDSHOW_PATH, {"PIC.ZED"}, {}}};
  }

  // Runs the program without a window: the failure line last on standard output, exit code 1,
  // and returns what standard error held.
  std::string RunWithout(const Program& p, const Environment& env) {
    WindowedProgram run({.path = p.path, .args = p.args, .workingDirectory = dir.string(),
                         .title = p.name, .environment = env});
    EXPECT_EQ(run.WaitForExit(), 1) << p.name << run.Output() << run.Errors();
    std::vector<std::string> output = p.outputBefore;
    output.push_back(kFailureLine);
    EXPECT_EQ(run.OutputLines(), output) << p.name;
    return run.Errors();
  }
};

TEST_F(NoDisplay, WithoutAnyDisplayTheLineSaysWhatToSet) {
  for (const Program& p : Programs()) {
    EXPECT_EQ(RunWithout(p, Only({})),
              std::string(p.name) + ": no display: set DISPLAY or WAYLAND_DISPLAY, or run it in a "
                                    "desktop session\n");
    // A runtime directory without a compositor in it is no display either.
    EXPECT_EQ(RunWithout(p, Only({{"XDG_RUNTIME_DIR", (dir / "runtime").string()}})),
              std::string(p.name) + ": no display: set DISPLAY or WAYLAND_DISPLAY, or run it in a "
                                    "desktop session\n");
  }
}

// A display that is named but does not answer: which one, by which variable, and what its
// library said (the Wayland library's own words when it had any).
TEST_F(NoDisplay, ADisplayThatDoesNotAnswerIsNamedWithItsLibrarysReason) {
  const std::string x = UnservedDisplay();
  const std::string runtime = (dir / "runtime").string();
  struct Case {
    const char* what;
    Environment env;
    std::string why;
  } const cases[] = {
      {"an X display nobody serves", Only({{"DISPLAY", x}}),
       "cannot open the X display \"" + x + "\" (DISPLAY)"},
      {"a Wayland display nobody serves",
       Only({{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "nowhere"}}),
       "cannot connect to the Wayland display \"nowhere\" (WAYLAND_DISPLAY): no such file or directory"},
      {"a Wayland display without its runtime directory", Only({{"WAYLAND_DISPLAY", "wayland-0"}}),
       "cannot connect to the Wayland display \"wayland-0\" (WAYLAND_DISPLAY): XDG_RUNTIME_DIR is "
       "invalid or not set in the environment."},
      {"both", Only({{"DISPLAY", x}, {"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "nowhere"}}),
       "cannot open the X display \"" + x + "\" (DISPLAY); cannot connect to the Wayland display "
       "\"nowhere\" (WAYLAND_DISPLAY): no such file or directory"},
      {"a driver SDL does not have", Only({{"DISPLAY", x}, {"SDL_VIDEODRIVER", "nosuch"}}),
       "SDL_VIDEODRIVER=nosuch: nosuch not available"},
  };
  for (const Case& c : cases) {
    for (const Program& p : Programs()) {
      EXPECT_EQ(RunWithout(p, c.env), std::string(p.name) + ": " + c.why + "\n") << c.what;
    }
  }
}

// The viewer without a picture, or with one it cannot open, draws nothing: no window was
// needed, so nothing is said about it (only the file's own line), and the exit code stays 0.
TEST_F(NoDisplay, AViewerThatDrawsNothingSaysNothingAboutTheDisplay) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string errors;
  } const cases[] = {
      {"no argument", {}, ""},
      {"a missing file", {"NONE.ZED"}, "ZEDshow: NONE.ZED: no such file\n"},
  };
  for (const Case& c : cases) {
    WindowedProgram run({.path = ZEDSHOW_PATH, .args = c.args, .workingDirectory = dir.string(),
                         .title = "ZEDshow", .environment = Only({})});
    EXPECT_EQ(run.WaitForExit(), 0) << c.what;
    EXPECT_EQ(run.Output(), "") << c.what;
    EXPECT_EQ(run.Errors(), c.errors) << c.what;
  }
}

}  // namespace
