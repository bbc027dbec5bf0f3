#pragma once
// The whole input file in memory: a picture is at most 57,648 bytes and a PNG of 240 x 240
// pixels little more, so reading it at once keeps the readers simple.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "open_failure.h"

namespace zed {

// Larger files cannot be a picture of at most 240 x 240 cells or a reasonable PNG of one.
inline constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// What a user is told of a name the programs will not follow, reading or writing: the editor's
// and the viewer's words.
inline constexpr const char* kForeignLinkText = pc::kForeignLinkText;

struct InputFile {
  bool ok = false;
  std::string error;  // why not, for the user: "no such file", "is a directory", ...
  std::vector<std::uint8_t> bytes;
};

// Only regular files are read, so a device or a pipe named by mistake never hangs the program.
InputFile ReadInputFile(const std::filesystem::path& path);

}  // namespace zed
