// The viewer on a hostile machine: something that is no file given as its picture, and sparse
// files of 100 GiB. It answers at once: the missing file's tone and exit code 0, or the picture
// with the file's real length, ended by its key.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/viewer/panel_mask.h"
#include "tests/viewer/viewer_run.h"
#include "viewer/info_panel.h"

namespace {

using testing_support::NotAFile;
using viewer_test::ViewerRun;

// The viewer run on `name`, ended by itself within a generous bound; `release` is called before
// the run is waited for in full.
pc::RunResult RunWithin(ViewerRun& run, const std::string& name, const std::function<void()>& release = {}) {
  auto ended = std::async(std::launch::async, [&] { return run.Run({name}); });
  const bool answered = ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (release) release();
  const pc::RunResult r = ended.get();
  EXPECT_TRUE(answered) << name << ": the viewer did not answer";
  return r;
}

TEST(ViewerHostileFiles, WhatIsNoFileIsRefusedLikeAMissingFile) {
  for (const NotAFile::Kind kind : NotAFile::All()) {
    SCOPED_TRACE(NotAFile::Describe(kind));
    ViewerRun run;
    NotAFile thing(kind, run.dir / "THING.ZED");
    const pc::RunResult r = RunWithin(run, "thing.zed", [&] { thing.Release(); });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(run.host.tones(), (std::vector<pc::ToneRecord>{{500, 300}}));
    EXPECT_EQ(run.host.blankAtTone(), std::vector<bool>{true});
    EXPECT_EQ(run.host.stepsDelivered(), 0u);  // the key was never waited for
    EXPECT_FALSE(run.host.inGraphics());
  }
}

// 100 GiB that take no room: shown at once, the count of colours exact (the hole's 0, 26 past
// the end), the File size line the real length.
TEST(ViewerHostileFiles, SparseFilesOf100GiBShowAtOnceWithTheirRealLength) {
  struct Expected {
    std::string title;
    std::int32_t width, height, used;
    const char* dataSize;
  };
  const std::vector<Expected> expected = {
      {"x" + std::string(254, '\0'), 0, 0, 0, "0"},
      {"T", 2147483647, 2147483647, 2, "1"},
      {"T", 40, 40, 1, "1600"},
      {"T", 2147483647, 0, 0, "0"},  // the height line runs on: no number, and no cells
  };
  const auto cases = testing_support::SparseCases();
  ASSERT_EQ(cases.size(), expected.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Expected& want = expected[i];
    SCOPED_TRACE(cases[i].what);
    ViewerRun run;
    testing_support::PutSparse(run.dir / "S.ZED", cases[i].head);
    const pc::RunResult r = RunWithin(run, "s.zed");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(run.host.stepsDelivered(), 1u);  // shown, then its key
    const zed::viewer::ViewerState& s = *run.state;
    EXPECT_EQ(s.ViewTitle, want.title);
    EXPECT_EQ(s.ViewWidth, want.width);
    EXPECT_EQ(s.ViewHeight, want.height);
    EXPECT_EQ(s.UsedColors, want.used);
    EXPECT_EQ(s.FileBytes, static_cast<std::int64_t>(testing_support::kHundredGiB));
    if (want.height == 2147483647) {
      // Rows 1 to 50 lie in the hole, and the first 23 cells of row 51: 50 rows of 2147483647
      // cells and 23 more after the 27 header bytes make 100 GiB.
      EXPECT_EQ(run.screen().Pixel(30 + 1, 30 + 1), 0);
      EXPECT_EQ(run.screen().Pixel(30 + 23, 30 + 51), 0);
      EXPECT_EQ(run.screen().Pixel(30 + 24, 30 + 51), 26);
      EXPECT_EQ(run.screen().Pixel(30 + 1, 30 + 52), 26);
    }
    if (want.title == "T") {
      const auto ink = viewer_test::PanelInk(
          viewer_test::PanelLines({.name = "S.ZED",
                                   .date = zed::viewer::StampDate(s.FileStamp),
                                   .time = zed::viewer::StampTime(s.FileStamp),
                                   .fileSize = "107374182400",
                                   .dataSize = want.dataSize,
                                   .used = std::to_string(want.used),
                                   .width = std::to_string(want.width),
                                   .height = std::to_string(want.height)}),
          want.title);
      EXPECT_EQ(viewer_test::PanelMismatches(run.screen(), ink), 0);
    }
  }
}

}  // namespace
