// A file handed to the viewer while it waits for its key: shown as if the viewer had been
// started on it, until a key ends it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/viewer/viewer_run.h"

namespace {

using viewer_test::PictureFile;
using viewer_test::ViewerRun;

bool SameScreen(const pc::Screen& a, const pc::Screen& b) {
  return std::memcmp(a.Data(), b.Data(), static_cast<std::size_t>(pc::kScreenWidth) * pc::kScreenHeight) == 0;
}

TEST(ViewerHandedFile, IsShownAsIfTheViewerWasStartedOnIt) {
  const std::string first = PictureFile("first", 30, 20, [](int x, int y) { return x + y; });
  const std::string second = PictureFile("second", 90, 60, [](int x, int y) { return x * y; });
  ViewerRun handed(pc::InputScript().HandFile("two.zed").Key(' '));
  handed.Put("ONE.ZED", first);
  handed.Put("two.zed", second);
  EXPECT_EQ(handed.Run({"ONE.ZED"}).exitCode, 0);

  ViewerRun started(pc::InputScript().Key(' '));
  started.Put("two.zed", second);
  // The file's date is on the screen: both copies get the same one.
  std::filesystem::last_write_time(started.dir / "two.zed",
                                   std::filesystem::last_write_time(handed.dir / "two.zed"));
  EXPECT_EQ(started.Run({"two.zed"}).exitCode, 0);

  EXPECT_TRUE(SameScreen(handed.screen(), started.screen()));
  EXPECT_EQ(handed.state->ViewTitle, "second");
  EXPECT_EQ(handed.host.windowTitle(), "ZEDshow - two.zed");
  EXPECT_EQ(handed.host.stepsDelivered(), 2u) << "the key after the file ended it";
}

TEST(ViewerHandedFile, OneThatCannotBeOpenedEndsTheViewerAsAStartOnItWould) {
  ViewerRun run(pc::InputScript().HandFile("NONE.ZED").Key(' '));
  run.Put("ONE.ZED", PictureFile("first", 4, 4, [](int, int) { return 1; }));
  EXPECT_EQ(run.Run({"ONE.ZED"}).exitCode, 0);
  EXPECT_EQ(run.host.tones(), (std::vector<pc::ToneRecord>{{500, 300}}));
  EXPECT_EQ(run.host.errors(), "ZEDshow: NONE.ZED: no such file\n");
  EXPECT_EQ(run.host.stepsDelivered(), 1u) << "ended before the key";
}

}  // namespace
