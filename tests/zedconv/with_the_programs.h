#pragma once
// zedconv run in a scratch directory beside one of the programs.
#include <sstream>
#include <string_view>
#include <vector>

#include "conv_dir.h"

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
};

}  // namespace testing_support
