#pragma once
// zedconv: ZEDcells pictures to images of the formats of their era and of today, and back; the
// clipboard file; many files at once; the palette for other editors; statistics for scripts;
// file managers' thumbnails. A plain command-line program: it runs no emulated PC and opens no
// window.
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace zed::conv {

// Exit codes.
inline constexpr int kConvOk = 0;
inline constexpr int kConvFailed = 1;    // an input unreadable or refused, an output unwritable
inline constexpr int kConvBadUsage = 2;  // the arguments are not understood

// What zedconv knows of where it runs.
struct ConvSettings {
  // Standard error is a terminal: a long run of many files shows its progress there.
  bool errorIsTerminal = false;
};

// Runs zedconv with `args` (without the program name, UTF-8 as the shell hands them over).
// Relative file names are looked up below `dir`. Usage and statistics go to `out`, errors (one
// line each), notes and warnings to `err`.
int RunZedconv(std::span<const std::string_view> args, const std::filesystem::path& dir,
               std::ostream& out, std::ostream& err, const ConvSettings& settings = {});

}  // namespace zed::conv
