// What zedconv writes, the viewer shows.
#include <gtest/gtest.h>

#include "tests/viewer/viewer_run.h"
#include "tests/zedconv/with_the_programs.h"
#include "viewer/view_screen.h"

namespace {

using testing_support::ZedconvWithTheProgramsTest;

TEST_F(ZedconvWithTheProgramsTest, TheViewerShowsAPngConvertedByZedconv) {
  ConvertTestPicture();
  // A failed ASSERT in the helper does not end this test by itself.
  if (HasFatalFailure()) return;

  viewer_test::ViewerRun view;
  // The viewer run has a directory of its own, so the converted file must be copied there first.
  std::filesystem::copy_file(dir / "ALL.ZED", view.dir / "ALL.ZED");
  const pc::RunResult shown = view.Run({"ALL.ZED"});
  EXPECT_EQ(shown.exitCode, 0);
  // x and y start at 1, so the first cell is expected one pixel right of and below kPictureOrigin.
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 17; ++x)
      ASSERT_EQ(view.screen().Pixel(zed::viewer::kPictureOrigin + x, zed::viewer::kPictureOrigin + y),
                Cell(x, y))
          << "cell " << x << "," << y;

}

}  // namespace
