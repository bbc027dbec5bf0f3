#include "zedconv/conv_options.h"

#include <charconv>
#include <vector>

namespace zed::conv {
namespace {

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h"; }

std::optional<int> ParseScale(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxScale) return std::nullopt;
  return value;
}

ParsedCommandLine Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ConvOptions o;
  for (std::string_view a : args) {
    if (a == "--") break;
    if (IsHelp(a)) {
      o.help = true;
      return {o, {}};
    }
  }
  for (std::string_view a : args) {
    if (a == "--") break;
    if (a == "--version") {
      o.version = true;
      return {o, {}};
    }
  }
  std::vector<std::string_view> names;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (optionsEnded || a == "-" || !a.starts_with("-")) {
      names.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == "--scale" || a.starts_with("--scale=")) {
      std::string_view value;
      if (a == "--scale") {
        if (i + 1 == args.size()) return Refuse("--scale needs a number");
        value = args[++i];
      } else {
        value = a.substr(8);
      }
      const std::optional<int> scale = ParseScale(value);
      if (!scale) {
        return Refuse("--scale takes a whole number from 1 to " + std::to_string(kMaxScale) +
                      ", not \"" + std::string(value) + "\"");
      }
      o.scale = *scale;
      o.scaleGiven = true;
    } else {
      std::string error;
      switch (TakeModeOption(args, i, o, error)) {
        case OptionTaken::Yes: break;
        case OptionTaken::Refused: return Refuse(error);
        case OptionTaken::No: return Refuse("unknown option " + std::string(a));
      }
    }
  }
  if (std::string error = SettleMode(names, o); !error.empty()) return Refuse(error);
  return {o, {}};
}

std::string_view UsageText() {
  return "usage: zedconv PICTURE.ZED OUT.png [--scale N]\n"
         "       zedconv IN.png PICTURE.ZED [--scale N]\n"
         "       zedconv --version\n"
         "\n"
         "Converts a ZEDcells picture to an 8-bit indexed PNG in the programs' 256-colour\n"
         "palette, each cell N x N pixels (--scale, 1 to 64, default 1), or a PNG to a picture\n"
         "file: a PNG in the programs' palette keeps its colour indices, any other takes the\n"
         "nearest palette colour of each pixel (fully transparent pixels become colour 0).\n"
         "With --scale N each N x N block of the PNG becomes one cell and must be one colour.\n"
         "Without it a PNG of at most 240 x 240 pixels is taken a pixel a cell, and a larger one\n"
         "(up to 3840 x 3840) at the largest scale that divides both sides, gives at most\n"
         "240 x 240 cells and finds every block one colour (a note says which).\n"
         "The direction follows from the input: a PNG file is read as an image, anything else\n"
         "as a picture file. File names are looked up like the programs do: letter case does\n"
         "not matter unless a file has the exact name.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read, converted or written (the\n"
         "output is then left untouched), 2 when the arguments are not understood.\n";
}

}  // namespace zed::conv
