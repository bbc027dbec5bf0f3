#pragma once
// zedconv's arguments: what to do (one conversion, many files, statistics, the palette or a
// thumbnail), the file names and the options.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zedconv/file_format.h"
#include "zedconv/palette_files.h"

namespace zed::conv {

inline constexpr int kMaxScale = 64;

enum class Mode {
  Convert,    // IN OUT
  Batch,      // --to FORMAT FILE...
  Info,       // --info FILE...
  Palette,    // --palette FILE
  Thumbnail,  // --thumbnail SIZE PICTURE OUT.png, as a file manager runs it (thumbnail_mode.h)
};

struct ConvOptions {
  bool help = false;
  bool version = false;
  Mode mode = Mode::Convert;
  std::string input;   // Convert, Thumbnail
  std::string output;  // Convert, Palette, Thumbnail
  std::vector<std::string> files;  // Batch, Info
  int scale = 1;
  bool scaleGiven = false;
  // Convert: the output's format, from its name (--block makes a picture name a clipboard
  // file's); Batch: the format of --to.
  FileFormat to = FileFormat::Png;
  PaletteFormat palette = PaletteFormat::Gimp;
  bool block = false;
  std::string outputDir;  // Batch: -o DIR
  bool force = false;     // Batch: replace outputs that exist
  bool json = false;      // Info
  bool quiet = false;     // no notes, no progress line
  int thumbnailSize = 0;  // Thumbnail: the largest side asked
};

struct ParsedCommandLine {
  std::optional<ConvOptions> options;
  std::string error;  // why the arguments are not understood, when `options` is empty
};

// `args` without the program name. Options may stand anywhere; "--" ends them; --help or -h
// wins over everything else, then --version. "--scale N" and "--thumbnail SIZE" take their
// number as the next argument or after "=".
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args);

// The text --help prints.
std::string_view UsageText();

// The options of the modes beyond one conversion (mode_options.cpp).
enum class OptionTaken { No, Yes, Refused };
// Takes args[i] (and its value, moving i past it) when it is one of --to, -o, --force, --info,
// --json, --palette, --block or --quiet; `error` says why when it is refused.
OptionTaken TakeModeOption(std::span<const std::string_view> args, std::size_t& i,
                           ConvOptions& o, std::string& error);
// Puts the names where the mode wants them and checks that the options go together; the
// error, or empty.
std::string SettleMode(const std::vector<std::string_view>& names, ConvOptions& o);

}  // namespace zed::conv
