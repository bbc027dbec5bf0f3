#pragma once
// Where Save keeps the previous version of a picture file: beside the file itself, in its own
// directory, under its own name with the extension replaced by BAK (added when it has none).
#include <filesystem>
#include <string>
#include <string_view>

namespace zed::editor {

// The backup's name for a file named `leaf` (UTF-8, as on the disk, no directory): the part
// before the last dot, or the whole name when it has no dot, followed by ".BAK", or by ".bak"
// when the file's own extension is written in small letters.
std::string BackupLeafName(std::string_view leaf);

// The backup of the file at `file` (a path as it lies on the disk, its links already
// followed): BackupLeafName in the file's directory, spelt as an entry already there when one
// matches it as DOS names match.
std::filesystem::path BackupFileName(const std::filesystem::path& file);

}  // namespace zed::editor
