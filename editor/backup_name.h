#pragma once
// Where Save keeps the previous version of a picture file: beside the file itself, in its own
// directory, under its own name with the extension replaced by BAK (added when it has none).
#include <string>
#include <string_view>

#include "dos/directory_handle.h"

namespace zed::editor {

// The backup's name for a file named `leaf` (UTF-8, as on the disk, no directory): the part
// before the last dot, or the whole name when it has no dot, followed by ".BAK", or by ".bak"
// when the file's own extension is written in small letters.
std::string BackupLeafName(std::string_view leaf);

// The backup's name in `dir` of its file `leaf` (its links already followed): BackupLeafName,
// spelt as an entry already there when one matches it as DOS names match.
std::string BackupFileName(const pc::DirectoryHandle& dir, const std::string& leaf);

}  // namespace zed::editor
