// Every option that asks a program to print something, run as a shell runs it: the text on
// standard output with exit status 0, and on a full disk (/dev/full) a status other than 0, as
// for any command whose output is lost. zedconv's own lines on standard error count the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"

namespace {

using testing_support::PictureFile;
using testing_support::ScratchDirectory;

struct Ran {
  int code;
  std::string out, err;
};

class Printing : public ::testing::Test, public ScratchDirectory {
 protected:
  Printing() : ScratchDirectory("printing") {
    // One recovered picture, so that the list has a line to print.
    Put("state/zedcells/HOUSE-20270103-101530-4711.ZED", PictureFile(2, 1, "\x05\x0d"));
  }

  // `command` in the scratch directory, without a display or standard input; `out` and `err`
  // are where its streams go ("" for files read back afterwards).
  Ran Run(const std::string& command, const std::string& out = "", const std::string& err = "") {
    const std::string line = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                             "XDG_STATE_HOME='" + (dir / "state").string() + "' " + command +
                             " >" + (out.empty() ? ".out" : out) + " 2>" +
                             (err.empty() ? ".err" : err) + " </dev/null";
    const int status = std::system(line.c_str());
    Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Get(".out"), Get(".err")};
    std::filesystem::remove(dir / ".out");
    std::filesystem::remove(dir / ".err");
    return r;
  }
};

TEST_F(Printing, EveryPrintingOptionFailsWhenItsTextCannotBeWritten) {
  const struct {
    const char* command;
    const char* starts;  // what standard output begins with
  } cases[] = {
      {ZEDCELLS_PATH " --help", "usage: ZEDcells"},
      {ZEDCELLS_PATH " -h", "usage: ZEDcells"},
      {ZEDCELLS_PATH " --version", "ZEDcells "},
      {ZEDCELLS_PATH " --recover --list", "20"},
      {ZEDSHOW_PATH " --help", "usage: ZEDshow"},
      {ZEDSHOW_PATH " -h", "usage: ZEDshow"},
      {ZEDSHOW_PATH " --version", "ZEDshow "},
      {ZEDCONV_PATH " --help", "usage: zedconv"},
      {ZEDCONV_PATH " -h", "usage: zedconv"},
      {ZEDCONV_PATH " --version", "zedconv "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Ran fine = Run(c.command);
    EXPECT_EQ(fine.code, 0) << fine.err;
    EXPECT_TRUE(fine.out.starts_with(c.starts)) << fine.out;
    EXPECT_EQ(fine.err, "");
    const Ran full = Run(c.command, "/dev/full");
    EXPECT_EQ(full.code, 1) << full.err;
  }
  EXPECT_NE(Run(ZEDCELLS_PATH " --recover --list").out.find("HOUSE-20270103-101530-4711.ZED\n"),
            std::string::npos);
  // Where something is said of it, it goes to standard error.
  EXPECT_EQ(Run(ZEDCONV_PATH " --version", "/dev/full").err,
            "zedconv: standard output cannot be written: no space left on device\n");
  EXPECT_EQ(Run(ZEDCELLS_PATH " --recover --list", "/dev/full").err,
            "ZEDcells: the list of recovered pictures could not be written\n");
}

// zedconv's notes, warnings and errors are what it was asked to tell: a conversion whose warning
// is lost is not made (the exit status 1 promises an output left as it was), and one with
// nothing to say is made whatever standard error is.
TEST_F(Printing, ZedconvFailsWhenItsMessagesCannotBeWritten) {
  Put("SHORT.ZED", PictureFile(3, 2, "\x07\x08"));
  Put("GOOD.ZED", PictureFile(2, 1, "\x05\x0d"));
  Ran r = Run(ZEDCONV_PATH " SHORT.ZED short.png");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("warning: the file holds 2 of 6 cells"), std::string::npos) << r.err;
  std::filesystem::remove(dir / "short.png");

  EXPECT_EQ(Run(ZEDCONV_PATH " SHORT.ZED short.png", "", "/dev/full").code, 1);
  EXPECT_FALSE(Has("short.png"));
  EXPECT_EQ(Run(ZEDCONV_PATH " MISSING.ZED out.png", "", "/dev/full").code, 1);
  EXPECT_EQ(Run(ZEDCONV_PATH " GOOD.ZED good.png", "", "/dev/full").code, 0);
  EXPECT_TRUE(Has("good.png"));
}

}  // namespace
