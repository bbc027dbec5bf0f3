#pragma once
// zedconv's arguments: two file names and the PNG scale.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zed::conv {

inline constexpr int kMaxScale = 64;

struct ConvOptions {
  bool help = false;
  bool version = false;
  std::string input;
  std::string output;
  int scale = 1;
  bool scaleGiven = false;
  // --thumbnail SIZE: a file manager's thumbnail of a picture (thumbnail_mode.h); 0 for none.
  int thumbnailSize = 0;
};

struct ParsedCommandLine {
  std::optional<ConvOptions> options;
  std::string error;  // why the arguments are not understood, when `options` is empty
};

// `args` without the program name. "--scale N" and "--scale=N" (1..kMaxScale) may stand
// anywhere, as may "--thumbnail SIZE" (1..4096), which takes no --scale; "--" ends the options; --help or -h wins over everything else, then --version.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The text --help prints.
std::string_view UsageText();

}  // namespace zed::conv
