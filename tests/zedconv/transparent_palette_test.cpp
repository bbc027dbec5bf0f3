// An indexed PNG's transparent palette entries become colour 0, whatever colour the entry holds:
// a transparent entry is no colour at all, in a foreign palette and in the programs' own.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "palette/palette.h"
#include "tests/png/make_png.h"
#include "tests/zedconv/conv_dir.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::MakePng;
using testing_support::PictureBytes;
using testing_support::PngLayout;

class TransparentPalette : public ConvDirTest {};

TEST_F(TransparentPalette, ATransparentEntryBecomesColourZeroWhateverItsColour) {
  const std::vector<pc::Rgb> ours(pc::DefaultPalette().begin(), pc::DefaultPalette().end());
  const struct {
    const char* name;
    PngLayout layout;
    std::vector<std::uint8_t> cells;
  } cases[] = {
      // Opaque, yellow would be 44 and the red 12; half transparent is still a colour.
      {"a foreign palette, its yellow entry transparent",
       {4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{250, 80, 90}, {255, 255, 0}, {255, 255, 0}, {0, 0, 0}},
        {255, 0, 128}, {0, 1, 2, 3}},
       {12, 0, 44, 0}},
      // Indices in the programs' palette are kept as they are, but for the transparent one.
      {"the programs' palette, white (15) and 200 transparent",
       {4, 1, PNG_COLOR_TYPE_PALETTE, 8, false, ours,
        [] {
          std::vector<std::uint8_t> alpha(201, 255);
          alpha[15] = 0;
          alpha[200] = 0;
          return alpha;
        }(),
        {15, 14, 200, 201}},
       {0, 14, 0, 201}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("in.png", MakePng(c.layout));
    const testing_support::ConvRun r = Conv({"in.png", "OUT.ZED"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Get("OUT.ZED"), PictureBytes(c.layout.width, c.layout.height, c.cells));
  }
}

}  // namespace
