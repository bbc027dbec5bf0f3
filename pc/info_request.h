#pragma once
// A command line that only asks what a program is, `--help` (or `-h`) or `--version` alone, as a
// Linux user types at a terminal: answered on standard output before any machine or window starts.
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace pc {

struct ProgramInfo {
  std::string_view name;     // "ZEDcells"
  std::string_view version;  // the release
  std::string_view versionNote = {};  // when not empty, --version's second line
  std::string_view usage;    // the answer to --help, lines ending in '\n'
};

// The exit status of the answer written to `out` (0, or 1 when it could not be written), or
// nullopt for any other command line. `args` are the arguments after the program's name.
std::optional<int> AnswerInfoRequest(std::span<const char* const> args, const ProgramInfo& info,
                                     std::FILE* out = stdout);

}  // namespace pc
