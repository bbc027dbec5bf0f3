/*
 * Turns the argument list into a ConvOptions or an error text, and holds the usage text.
 * ParseCommandLine goes through the arguments for help, then for the version, then for everything
 * in order. In that last loop the number options are tried first, then TakeModeOption, and what
 * neither takes is an unknown option. Plain names are only gathered there, because SettleMode
 * needs the complete options to place them. The first error ends the parse.
 */
#include "zedconv/conv_options.h"

#include <charconv>
#include <vector>

#include "thumbnail/thumbnail.h"

namespace zed::conv {
namespace {

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h"; }

// from_chars must stop exactly at the end of the text, so "4x", "+4", " 4" and an empty text give
// nothing, and neither does a number too large for an int.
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
  // The lowest value is 1 for both options, so only the upper end is kept.
  int highest;
};

std::optional<NumberOption> FindNumberOption(std::string_view a) {
  for (const NumberOption n : {NumberOption{"--scale", kMaxScale},
                               NumberOption{"--thumbnail", thumbnail::kLargestSize}}) {
    // Only the whole name, or the name followed by "=", matches: "--scaled" is left for the later
    // tests and ends as an unknown option if they do not take it either.
    if (a == n.name || (a.starts_with(n.name) && a.substr(n.name.size()).starts_with('='))) return n;
  }
  return std::nullopt;
}

ParsedCommandLine Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
  ConvOptions o;
  // This loop does not know which arguments are values, so "--scale -h" gives the help, and
  // "--scale x --help" does too, although the last loop would refuse the "x".
  for (std::string_view a : args) {
    if (a == "--") break;
    if (IsHelp(a)) {
      o.help = true;
      return {o, {}};
    }
  }
  // A loop of its own, since with a shared one "--version --help" would stop at the version.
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
    // A lone "-" counts as a name, and after "--" so does everything, even a second "--".
    if (optionsEnded || a == "-" || !a.starts_with("-")) {
      names.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (const std::optional<NumberOption> n = FindNumberOption(a)) {
      std::string_view value;
      if (a == n->name) {
        if (i + 1 == args.size()) return Refuse(std::string(n->name) + " needs a number");
        // The next argument is taken whatever it looks like, so "--scale --quiet" is refused with
        // "--quiet" named as the bad number. Moving i here keeps the loop from seeing the value
        // again as a name.
        value = args[++i];
      } else {
        // The + 1 steps over the "=": "--scale=4" leaves "4", and "--scale=" leaves an empty
        // value, which ParseWholeNumber turns down.
        value = a.substr(n->name.size() + 1);
      }
      const std::optional<int> number = ParseWholeNumber(value, 1, n->highest);
      if (!number) {
        return Refuse(std::string(n->name) + " takes a whole number from 1 to " +
                      std::to_string(n->highest) + ", not \"" + std::string(value) + "\"");
      }
      if (n->name == "--scale") {
        // When the option is repeated the last number stays. scaleGiven tells a "--scale 1" from
        // the default of 1.
        o.scale = *number;
        o.scaleGiven = true;
      } else {
        // An accepted size is at least 1, so it differs from the default of 0.
        o.thumbnailSize = *number;
      }
    } else {
      std::string error;
      // i goes by reference so that an option's value can be used up with it; a still holds the
      // option itself for the error text.
      switch (TakeModeOption(args, i, o, error)) {
        case OptionTaken::Yes: break;
        case OptionTaken::Refused: return Refuse(error);
        case OptionTaken::No: return Refuse("unknown option " + std::string(a));
      }
    }
  }
  // Help and version have returned by now, so they need no names. SettleMode changes o as well, so
  // it must run before o is returned.
  if (std::string error = SettleMode(names, o); !error.empty()) return Refuse(error);
  return {o, {}};
}

// The limits are written out in the text, so a change of kMaxScale (64) has to be made here by
// hand too; the same goes for 3840, which is kLargestGuessedScale (16) times 240.
std::string_view UsageText() {
  return "usage: zedconv IN OUT [--scale N] [--block] [--quiet]\n"
         "       zedconv --to FORMAT [-o DIR] [--force] [--scale N] [--quiet] FILE...\n"
         "       zedconv --info [--json] [--scale N] FILE...\n"
         "       zedconv --palette FILE [--scale N]\n"
         "       zedconv --thumbnail SIZE [--] PICTURE OUT.png\n"
         "       zedconv --version\n"
         "\n"
         "Converts ZEDcells pictures and clipboard blocks to images and images to pictures.\n"
         "What the input is follows from its content: a PNG, GIF, BMP or PCX image by its\n"
         "signature, a clipboard file (the editor's ZEDCELLS.TMP) by its first line, anything\n"
         "else a picture file. What the output is follows from its extension: .png, .gif, .bmp,\n"
         ".pcx, .zed (a picture) or .tmp (a clipboard block, which the editor's F5 pastes);\n"
         "--block makes a .zed output a clipboard block too.\n"
         "\n"
         "Images are written 8-bit indexed in the programs' 256-colour palette, each cell N x N\n"
         "pixels (--scale, 1 to 64; by default 1, or the scale an input image was taken at).\n"
         "An image is read a pixel a cell, or with --scale N each N x N block one cell (every\n"
         "block one colour); without --scale one larger than 240 x 240 (up to 3840 x 3840) is\n"
         "taken at the largest scale that divides both sides, gives at most 240 x 240 cells\n"
         "and finds every block one colour (a note says which). An indexed image in the\n"
         "programs' palette keeps its colour indices; any other takes the nearest palette\n"
         "colour of each pixel (a note says how many colours were not the palette's), and\n"
         "fully transparent pixels become colour 0. BMP is read at 1, 2, 4 and 8 bits a pixel\n"
         "(also run-length coded) and at 16, 24 and 32; PCX at 8 bits with its palette and at\n"
         "24; GIF's first frame.\n"
         "\n"
         "  --to FORMAT     convert each FILE to FORMAT (png, gif, bmp, pcx, zed or tmp),\n"
         "                  written beside it under its name with that extension, or into\n"
         "                  -o DIR; an output that exists is left alone unless --force\n"
         "  --info          print each FILE's statistics as the viewer shows them; --json as\n"
         "                  JSON\n"
         "  --palette FILE  write the programs' palette: .gpl (GIMP), .pal (JASC), .hex\n"
         "                  (Lospec), .act (Adobe) or .png (a 16 x 16 swatch)\n"
         "  --thumbnail SIZE\n"
         "                  write a file manager's thumbnail of PICTURE: a PNG no larger\n"
         "                  than SIZE x SIZE pixels (1 to 4096), each cell as many whole\n"
         "                  pixels as fit, or for a picture larger than SIZE every second\n"
         "                  (third, ...) cell a pixel\n"
         "  --quiet, -q     no notes and no progress line\n"
         "\n"
         "File names are looked up like the programs do: letter case does not matter unless a\n"
         "file has the exact name. --thumbnail takes its names as the file system spells them.\n"
         "\n"
         "Exit status: 0 on success, 1 when a file cannot be read, converted or written (the\n"
         "output is then left untouched; of many files, when any one of them fails), 2 when\n"
         "the arguments are not understood.\n";
}

}  // namespace zed::conv
