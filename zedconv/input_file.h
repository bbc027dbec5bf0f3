#pragma once
// The whole input file in memory: a picture is at most 57,648 bytes and a PNG of 240 x 240
// pixels little more, so reading it at once keeps the readers simple.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/open_failure.h"

namespace zed::conv {

// Larger files cannot be a picture of at most 240 x 240 cells or a reasonable PNG of one.
inline constexpr std::uintmax_t kMaxInputBytes = 64u << 20;

// What a user is told of a name the programs will not follow, reading or writing: the editor's
// and the viewer's words.
inline constexpr const char* kForeignLinkText = pc::kForeignLinkText;

struct InputFile {
  bool ok = false;
  std::string error;  // why not, for the user: "no such file", "is a directory", ...
  std::vector<std::uint8_t> bytes;
  dev_t device = 0;  // which file it was
  ino_t inode = 0;
};

// The file the DOS name `name` stands for below `dir`, every link on the way judged by the rule
// for shared directories. Only regular files are read, so a device or a pipe named by mistake
// never hangs the program.
InputFile ReadInputFile(const std::filesystem::path& dir, std::string_view name);

}  // namespace zed::conv
