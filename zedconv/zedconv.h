#pragma once
// zedconv: ZEDcells pictures to PNG and back. A plain command-line program: it runs no emulated
// PC and opens no window.
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>

namespace zed::conv {

// Exit codes.
inline constexpr int kConvOk = 0;
inline constexpr int kConvFailed = 1;    // an input unreadable or refused, an output unwritable
inline constexpr int kConvBadUsage = 2;  // the arguments are not understood

// Runs zedconv with `args` (without the program name, UTF-8 as the shell hands them over).
// Relative file names are looked up below `dir`. Usage goes to `out`, errors (one line each)
// to `err`.
int RunZedconv(std::span<const std::string_view> args, const std::filesystem::path& dir,
               std::ostream& out, std::ostream& err);

}  // namespace zed::conv
