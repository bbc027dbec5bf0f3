#pragma once
// A fresh directory per test to run zedconv in, and the pictures the tests put there.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_file.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"
#include "zedconv/zedconv.h"

namespace testing_support {

struct ConvRun {
  int code;
  std::string out;
  std::string err;
};

class ConvDirTest : public ::testing::Test, public ScratchDirectory {
 protected:
  ConvDirTest() : ScratchDirectory("zedconv") {}

  ConvRun Conv(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = zed::conv::RunZedconv(args, dir, out, err);
    return {code, out.str(), err.str()};
  }
};

// The clipboard file's identification line, as a cut writes it.
inline constexpr std::string_view kClipboardTitle = "ZEDcells 256 colors picture, ver 2.1";

// A picture file as the editor writes it (or with `title` a clipboard file as a cut writes it),
// spelt out byte by byte: cells row by row.
inline std::string PictureBytes(int width, int height, const std::vector<std::uint8_t>& cells,
                                std::string_view title = kPictureTitle) {
  return PictureFile(width, height, {reinterpret_cast<const char*>(cells.data()), cells.size()}, title);
}

// Cells 0, 1, 2, ... 255, 0, 1, ...: every colour once a picture has 256 cells or more.
inline std::vector<std::uint8_t> EveryColour(int width, int height) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return cells;
}

}  // namespace testing_support
