// The options of zedconv's modes beyond one conversion: many files at once (--to, -o, --force),
// statistics (--info, --json), the palette (--palette), and --block and --quiet for all; which
// mode the arguments ask for (--thumbnail's number is read with --scale's, conv_options.cpp).
#include <algorithm>
#include <string>

#include "zedconv/conv_options.h"

namespace zed::conv {
namespace {

// "--name VALUE" or "--name=VALUE"; false, with `error` set, when the value is missing.
bool ValueOf(std::span<const std::string_view> args, std::size_t& i, std::string_view name,
             std::string_view& value, std::string& error) {
  // The callers have already matched the option's name, so only the character after it is looked
  // at here. In "--to=png" the name has 4 characters, a[4] is '=' and the value starts at 5.
  // "--to=" succeeds with an empty value, which the caller has to judge.
  const std::string_view a = args[i];
  if (a.size() > name.size() && a[name.size()] == '=') {
    value = a.substr(name.size() + 1);
    return true;
  }
  // No argument follows, so there is no value to take; i stays where it is.
  if (i + 1 == args.size()) {
    error = std::string(name) + " needs " + (name == "--to" ? "a format" : "a directory");
    return false;
  }
  // i ends on the value, the last argument used, just as the '=' form leaves it on the option
  // itself.
  value = args[++i];
  return true;
}

// Matches the bare name or the name with '=' right behind it. A longer option that merely begins
// alike does not match: "--top" has 'p' where "--to" needs '='.
bool Is(std::string_view a, std::string_view name) {
  return a == name || (a.starts_with(name) && a.size() > name.size() && a[name.size()] == '=');
}

// Mode::Convert counts as no mode chosen yet, so another mode may replace it. The same mode may be
// given again, but a second, different one is refused and the first stays set.
bool SetMode(ConvOptions& o, Mode mode, std::string& error) {
  if (o.mode != Mode::Convert && o.mode != mode) {
    error = "give only one of --to, --info, --palette and --thumbnail";
    return false;
  }
  o.mode = mode;
  return true;
}

std::string OutputNameText(std::string_view name) {
  return std::string(name) + ": an output's name ends in " + std::string(KnownExtensionsText());
}

// The output's name decides the format; the input is only checked for being there and not empty.
std::string SettleConvert(const std::vector<std::string_view>& names, ConvOptions& o) {
  if (names.size() != 2) return "give an input and an output file";
  o.input = names[0];
  o.output = names[1];
  if (o.input.empty() || o.output.empty()) return "a file name is empty";
  const std::optional<FileFormat> to = FormatOfName(o.output);
  if (!to) return OutputNameText(o.output);
  o.to = *to;
  return {};
}

// A thumbnail is always a PNG, whatever its name: a file manager names the file it reads.
std::string SettleThumbnail(const std::vector<std::string_view>& names, ConvOptions& o) {
  if (o.scaleGiven) return "--thumbnail takes no --scale";
  if (names.size() != 2) return "give an input and an output file";
  o.input = names[0];
  o.output = names[1];
  if (o.input.empty() || o.output.empty()) return "a file name is empty";
  return {};
}

// --block makes a picture file's name, or a clipboard file's, a clipboard file.
std::string SettleBlock(ConvOptions& o) {
  // Needs o.to settled: by SettleConvert from the output's name, or by TakeModeOption from --to.
  // An image format is refused, and what remains becomes a clipboard file.
  if (!o.block) return {};
  if (o.mode != Mode::Convert && o.mode != Mode::Batch) return "--block goes with a conversion";
  if (IsImage(o.to)) return "--block writes a clipboard file: its name ends in .tmp or .zed";
  o.to = FileFormat::Clipboard;
  return {};
}

}  // namespace

// Takes the option at args[i]. No means it is not one of these, with i and o untouched, so the
// caller can still try it as something else. Refused comes with `error` set.
OptionTaken TakeModeOption(std::span<const std::string_view> args, std::size_t& i, ConvOptions& o,
                           std::string& error) {
  const std::string_view a = args[i];
  const auto refused = [&] { return OptionTaken::Refused; };
  if (Is(a, "--to")) {
    std::string_view value;
    // The value is read before the mode is set, so a missing format is reported ahead of a clash
    // of modes.
    if (!ValueOf(args, i, "--to", value, error) || !SetMode(o, Mode::Batch, error))
      return refused();
    const std::optional<FileFormat> to = FormatCalled(value);
    if (!to) {
      error = "--to takes png, gif, bmp, pcx, zed or tmp, not \"" + std::string(value) + "\"";
      return refused();
    }
    o.to = *to;
  } else if (a == "-o" || Is(a, "--output-dir")) {
    std::string_view value;
    if (!ValueOf(args, i, a == "-o" ? "-o" : "--output-dir", value, error)) return refused();
    // An empty directory has to be refused here, since SettleMode reads an empty outputDir as no
    // -o given.
    if (value.empty()) {
      error = "the directory of -o is empty";
      return refused();
    }
    o.outputDir = value;
  } else if (a == "--force" || a == "-f") {
    o.force = true;
  } else if (a == "--info") {
    if (!SetMode(o, Mode::Info, error)) return refused();
  } else if (a == "--json") {
    o.json = true;
  } else if (a == "--palette") {
    if (!SetMode(o, Mode::Palette, error)) return refused();
  } else if (a == "--block") {
    o.block = true;
  } else if (a == "--quiet" || a == "-q") {
    o.quiet = true;
  } else {
    return OptionTaken::No;
  }
  return OptionTaken::Yes;
}

// Meant for when every option has been taken, since it judges them together and their order must
// not matter. Returns an empty string when the names and options fit the mode, else what to tell
// the user.
std::string SettleMode(const std::vector<std::string_view>& names, ConvOptions& o) {
  // A thumbnail size selects its mode only here, through SetMode, so that it clashes with --to,
  // --info or --palette like the others. It comes first because the checks below need the final
  // mode.
  if (std::string error; o.thumbnailSize != 0 && !SetMode(o, Mode::Thumbnail, error)) return error;
  if (o.mode != Mode::Batch && !o.outputDir.empty()) return "-o goes with --to";
  if (o.mode != Mode::Info && o.json) return "--json goes with --info";
  const bool anyEmpty =
      std::any_of(names.begin(), names.end(), [](std::string_view n) { return n.empty(); });
  switch (o.mode) {
    case Mode::Convert:
      if (std::string error = SettleConvert(names, o); !error.empty()) return error;
      break;
    case Mode::Batch:
    case Mode::Info:
      // Both modes take one name or more, and a single empty one refuses the whole list.
      if (names.empty())
        return o.mode == Mode::Batch ? "give the files to convert" : "give the files to describe";
      if (anyEmpty) return "a file name is empty";
      o.files.assign(names.begin(), names.end());
      break;
    case Mode::Palette: {
      if (names.size() != 1) return "give the one palette file to write";
      if (anyEmpty) return "a file name is empty";
      o.output = names[0];
      const std::optional<PaletteFormat> palette = PaletteFormatOfName(o.output);
      if (!palette) {
        return o.output + ": a palette file's name ends in " +
               std::string(KnownPaletteExtensionsText());
      }
      o.palette = *palette;
      break;
    }
    case Mode::Thumbnail:
      if (std::string error = SettleThumbnail(names, o); !error.empty()) return error;
      break;
  }
  // Comes last because the Convert case above has only now set o.to.
  return SettleBlock(o);
}

}  // namespace zed::conv
