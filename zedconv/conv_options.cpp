#include "zedconv/conv_options.h"

#include <charconv>
#include <vector>

#include "thumbnail/thumbnail.h"

namespace zed::conv {
namespace {

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h"; }

std::optional<int> ParseWholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// The options that take a number: "--name N" or "--name=N".
struct NumberOption {
  std::string_view name;
  int highest;
};

std::optional<NumberOption> FindNumberOption(std::string_view a) {
  for (const NumberOption n : {NumberOption{"--scale", kMaxScale},
                               NumberOption{"--thumbnail", thumbnail::kLargestSize}}) {
    if (a == n.name || (a.starts_with(n.name) && a.substr(n.name.size()).starts_with('='))) return n;
  }
  return std::nullopt;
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
    } else if (const std::optional<NumberOption> n = FindNumberOption(a)) {
      std::string_view value;
      if (a == n->name) {
        if (i + 1 == args.size()) return Refuse(std::string(n->name) + " needs a number");
        value = args[++i];
      } else {
        value = a.substr(n->name.size() + 1);
      }
      const std::optional<int> number = ParseWholeNumber(value, 1, n->highest);
      if (!number) {
        return Refuse(std::string(n->name) + " takes a whole number from 1 to " +
                      std::to_string(n->highest) + ", not \"" + std::string(value) + "\"");
      }
      if (n->name == "--scale") {
        o.scale = *number;
        o.scaleGiven = true;
      } else {
        o.thumbnailSize = *number;
      }
    } else {
      return Refuse("unknown option " + std::string(a));
    }
  }
  if (o.thumbnailSize != 0 && o.scaleGiven) return Refuse("--thumbnail takes no --scale");
  if (names.size() != 2) return Refuse("give an input and an output file");
  o.input = names[0];
  o.output = names[1];
  if (o.input.empty() || o.output.empty()) return Refuse("a file name is empty");
  return {o, {}};
}

std::string_view UsageText() {
  return "usage: zedconv PICTURE.ZED OUT.png [--scale N]\n"
         "       zedconv IN.png PICTURE.ZED [--scale N]\n"
         "       zedconv --thumbnail SIZE [--] PICTURE OUT.png\n"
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
         "--thumbnail SIZE writes a file manager's thumbnail, no larger than SIZE x SIZE pixels\n"
         "(1 to 4096): each cell as many whole pixels as fit, or for a picture larger than SIZE\n"
         "every second (third, ...) cell a pixel; the names are taken as the file system spells\n"
         "them.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read, converted or written (the\n"
         "output is then left untouched), 2 when the arguments are not understood.\n";
}

}  // namespace zed::conv
