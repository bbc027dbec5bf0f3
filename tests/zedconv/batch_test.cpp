// zedconv --to FORMAT FILE...: each file beside its source or in -o DIR, an existing output left
// alone unless --force, one line for each failure and an exit status that says whether all of
// them converted; and the progress line a long run keeps on a terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/zedconv/conv_dir.h"
#include "zedconv/progress_line.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;

class Batch : public ConvDirTest {
 protected:
  void SetUp() override {
    Put("ONE.ZED", PictureBytes(2, 1, {5, 13}));
    Put("sub/TWO.ZED", PictureBytes(1, 2, {7, 8}));
    Put("BAD.ZED", PictureBytes(0, 5, {}));
  }
};

TEST_F(Batch, OneBadFileAmongGoodOnesIsOneLineAndExitStatus1) {
  const ConvRun r = Conv({"--to", "gif", "ONE.ZED", "BAD.ZED", "sub/TWO.ZED", "NONE.ZED"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "zedconv: BAD.ZED: neither an image nor a picture the editor can load (its width is 0, not 1 to 32767)\n"
            "zedconv: NONE.ZED: no such file\n");
  EXPECT_EQ(List(), (std::set<std::string>{"ONE.ZED", "ONE.gif", "BAD.ZED", "sub"}));
  EXPECT_EQ(List("sub"), (std::set<std::string>{"TWO.ZED", "TWO.gif"}));
  // Back again, all good: exit status 0 and not a word.
  const ConvRun back = Conv({"--to=zed", "-o", "back", "ONE.gif", "sub/TWO.gif"});
  EXPECT_EQ(back.code, 1) << "-o names a directory that is not there";
  EXPECT_EQ(back.err, "zedconv: back: no such directory\n");
  std::filesystem::create_directory(dir / "back");
  const ConvRun done = Conv({"--to=zed", "-o", "back", "ONE.gif", "sub/TWO.gif"});
  EXPECT_EQ(done.code, 0) << done.err;
  EXPECT_EQ(done.err, "");
  EXPECT_EQ(Get("back/ONE.ZED"), Get("ONE.ZED"));
  EXPECT_EQ(Get("back/TWO.ZED"), Get("sub/TWO.ZED"));
}

TEST_F(Batch, AnOutputThatExistsIsReplacedOnlyWithForce) {
  Put("ONE.png", "mine");
  ConvRun r = Conv({"--to", "PNG", "ONE.ZED", "sub/TWO.ZED"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: ONE.png: exists; --force replaces it\n");
  EXPECT_EQ(Get("ONE.png"), "mine");
  EXPECT_TRUE(Has("sub/TWO.png"));
  r = Conv({"--to", "png", "--force", "ONE.ZED", "sub/TWO.ZED"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Get("ONE.png").starts_with("\x89PNG"));
  // A file already of the format is its own output.
  r = Conv({"--to", "png", "ONE.png"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: ONE.png: is the input file; it is PNG already\n");
  r = Conv({"--to", "png", "--force", "ONE.png"});
  EXPECT_EQ(r.err, "zedconv: ONE.png: is the input file; give the output another name\n");
#ifndef _WIN32
  // A link that leads nowhere yet stands there too: it is not written through unasked.
  Put("sub/THREE.ZED", PictureBytes(1, 1, {9}));
  std::filesystem::create_symlink("nowhere.png", dir / "sub/THREE.png");
  r = Conv({"--to", "png", "sub/THREE.ZED"});
  EXPECT_EQ(r.err, "zedconv: sub/THREE.png: exists; --force replaces it\n");
  EXPECT_FALSE(Has("sub/nowhere.png"));
  r = Conv({"--to", "png", "--force", "sub/THREE.ZED"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Get("sub/nowhere.png").starts_with("\x89PNG"));
#endif
}

// Every format's extension, the clipboard file's header, and names without an extension.
TEST_F(Batch, EachFileTakesTheFormatsExtension) {
  Put("noext", PictureBytes(1, 1, {9}));
  const ConvRun r = Conv({"--to", ".tmp", "--block", "noext", "ONE.ZED"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Get("noext.TMP"), PictureBytes(1, 1, {9}, testing_support::kClipboardTitle));
  EXPECT_EQ(Get("ONE.TMP"), PictureBytes(2, 1, {5, 13}, testing_support::kClipboardTitle));
  for (const char* format : {"bmp", "pcx"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Conv({"--to", format, "ONE.TMP"}).code, 0);
    const std::string image = std::string("ONE.") + format;
    ASSERT_TRUE(Has(image));
    ASSERT_EQ(Conv({image, "BACK.ZED"}).code, 0);
    EXPECT_EQ(Get("BACK.ZED"), Get("ONE.ZED"));
  }
}

TEST_F(Batch, OptionsThatDoNotGoTogetherAreRefused) {
  const struct {
    std::vector<std::string_view> args;
    std::string error;
  } cases[] = {
      {{"--to", "jpg", "ONE.ZED"}, "--to takes png, gif, bmp, pcx, zed or tmp, not \"jpg\""},
      {{"--to"}, "--to needs a format"},
      {{"--to", "png"}, "give the files to convert"},
      {{"--to", "png", "--info", "ONE.ZED"}, "give only one of --to, --info, --palette and --thumbnail"},
      {{"-o", "x", "ONE.ZED", "a.png"}, "-o goes with --to"},
      {{"--to", "png", "-o"}, "-o needs a directory"},
      {{"--to", "png", "--block", "ONE.ZED"}, "--block writes a clipboard file: its name ends in .tmp or .zed"},
      {{"--json", "ONE.ZED", "a.png"}, "--json goes with --info"},
      {{"--thumbnail", "64", "--to", "png", "ONE.ZED"},
       "give only one of --to, --info, --palette and --thumbnail"},
      {{"--thumbnail", "64", "--block", "ONE.ZED", "t.png"}, "--block goes with a conversion"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ConvRun r = Conv(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "zedconv: " + c.error + " (zedconv --help shows how)\n");
  }
  EXPECT_EQ(List(), (std::set<std::string>{"ONE.ZED", "BAD.ZED", "sub"}));
}

// The progress line appears once a run has lasted half a second, is written over in place and
// is gone at the end; a run of one file, or one not on a terminal, never shows it.
TEST(ProgressLine, ShowsLateOverwritesItselfAndLeavesNothing) {
  using namespace std::chrono_literals;
  auto now = std::chrono::steady_clock::time_point{};
  const auto clock = [&] { return now; };
  std::ostringstream err;
  {
    zed::conv::ProgressLine progress(err, true, 300, clock);
    progress.Update(0);
    now += 400ms;
    progress.Update(1);
    EXPECT_EQ(err.str(), "") << "not yet";
    now += 200ms;
    progress.Update(2);
    progress.Update(3);
    EXPECT_EQ(err.str(), "\rzedconv: 2 of 300 files\rzedconv: 3 of 300 files");
    progress.Clear();
    EXPECT_FALSE(progress.OnScreen());
    EXPECT_TRUE(err.str().ends_with("files\r" + std::string(23, ' ') + "\r")) << "taken away";
    now += 1s;
    progress.Update(9);
    progress.Update(10);
  }
  // A longer line is written over whole; the last one is taken away at the end.
  EXPECT_TRUE(err.str().ends_with("\rzedconv: 9 of 300 files\rzedconv: 10 of 300 files\r" + std::string(24, ' ') + "\r"))
      << testing::PrintToString(err.str());
  for (const auto& [terminal, total] : {std::pair{false, 300}, {true, 1}}) {
    std::ostringstream quiet;
    zed::conv::ProgressLine progress(quiet, terminal, total, clock);
    now += 1s;
    progress.Update(0);
    EXPECT_EQ(quiet.str(), "");
  }
}

}  // namespace
