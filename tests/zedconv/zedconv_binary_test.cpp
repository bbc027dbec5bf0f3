// The zedconv program itself, as a shell runs it: exit codes, the streams it writes, the
// working directory it looks names up in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/zedconv/conv_dir.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;

class ZedconvProgramTest : public ConvDirTest {
 protected:
  // Runs the program in the scratch directory with standard input closed, as CI runs it.
  ConvRun Shell(const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && '" ZEDCONV_PATH "' " + args +
                            " >.stdout 2>.stderr </dev/null";
    const int status = std::system(cmd.c_str());
    ConvRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Get(".stdout"), Get(".stderr")};
    std::filesystem::remove(dir / ".stdout");
    std::filesystem::remove(dir / ".stderr");
    return r;
  }
};

TEST_F(ZedconvProgramTest, ConvertsBothWaysInItsWorkingDirectory) {
  const std::string picture = PictureBytes(2, 1, {5, 13});
  Put("PIC.ZED", picture);
  ConvRun r = Shell("pic.zed pic.png --scale 2");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  r = Shell("pic.png BACK.ZED");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Get("BACK.ZED"), PictureBytes(4, 2, {5, 5, 13, 13, 5, 5, 13, 13}));
}

TEST_F(ZedconvProgramTest, ExitCodesAndOneLineErrors) {
  ConvRun r = Shell("MISSING.ZED out.png");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: MISSING.ZED: no such file\n");
  r = Shell("");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "zedconv: give an input and an output file (zedconv --help shows how)\n");
  r = Shell("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("usage: zedconv"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(List(), (std::set<std::string>{}));
}

}  // namespace
