#pragma once
// Writing an output: whole or not at all, through the safe replacement, never where the
// programs would not write, and when it fails, why in the user's words.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "picture/byte_stream.h"

namespace zed::conv {

// Fills the output; may throw (std::bad_alloc, std::runtime_error): nothing is then written.
using OutputMaker = std::function<void(picture::ByteSink&)>;

// Writes `name` (a DOS name, resolved below `dir`) with what `make` puts in it; an existing file
// of that name stays as it was when anything fails. Empty when it is written, else why not:
// "is a directory", "is read-only; it stays as it was", "cannot be written: no space left on
// device" and so on.
std::string WriteOutput(const std::filesystem::path& dir, std::string_view name,
                        const OutputMaker& make);

// Whether anything stands at `name` already (a dangling link too).
bool OutputExists(const std::filesystem::path& dir, std::string_view name);

}  // namespace zed::conv
