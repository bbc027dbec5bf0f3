#pragma once
// zedconv run in a scratch directory beside one of the programs.
#include <sstream>
#include <string_view>
#include <vector>

#include "conv_dir.h"
#include "palette.h"
#include "png_writer.h"

namespace testing_support {

class ZedconvWithTheProgramsTest : public ConvDirTest {
 protected:
  int Conv(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = zed::RunZedconv(args, dir, out, err);
    EXPECT_EQ(err.str(), "");
    return code;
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
