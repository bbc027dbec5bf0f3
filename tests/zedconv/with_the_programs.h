#pragma once
// zedconv run in a scratch directory beside one of the programs.
#include <string_view>
#include <utility>
#include <vector>

#include "palette/palette.h"
#include "png/png_writer.h"
#include "tests/zedconv/conv_dir.h"

namespace testing_support {

class ZedconvWithTheProgramsTest : public ConvDirTest {
 protected:
  // The exit code of a run that must not complain.
  int Conv(std::vector<std::string_view> args) {
    const ConvRun run = ConvDirTest::Conv(std::move(args));
    EXPECT_EQ(run.err, "");
    return run.code;
  }
  // Cell (x, y) of the 17 x 16 test picture, 1-based: every colour at least once, in no simple
  // order.
  static std::uint8_t Cell(int x, int y) {
    return static_cast<std::uint8_t>(((x - 1) * 16 + (y - 1)) * 37 + 11);
  }
  // The test picture as an indexed PNG, all.png, converted by zedconv into ALL.ZED.
  void ConvertTestPicture() {
    std::vector<std::uint8_t> pixels;
    for (int y = 1; y <= 16; ++y)
      for (int x = 1; x <= 17; ++x) pixels.push_back(Cell(x, y));
    Put("all.png", pc::EncodeIndexedPng(17, 16, pc::DefaultPalette(),
                                        [&](int y) { return pixels.data() + y * 17; }));
    ASSERT_EQ(Conv({"all.png", "ALL.ZED"}), 0);
  }
};

}  // namespace testing_support
