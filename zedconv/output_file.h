#pragma once
// Writing an output: whole or not at all, through the safe replacement, never where the
// programs would not write, and when it fails, why in the user's words.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "dos/path_walk.h"
#include "dos/safe_write.h"
#include "picture/byte_stream.h"

namespace zed::conv {

// Fills the output; may throw (std::bad_alloc, std::runtime_error): nothing is then written.
using OutputMaker = std::function<void(picture::ByteSink&)>;

// Writes `output`, an entry found by the walk (path_walk.h), in the directory found, with what
// `make` puts in it; an existing file of that name stays as it was when anything fails. Empty
// when it is written, else why not: "is a directory", "is read-only; it stays as it was",
// "cannot be written: No space left on device" and so on.
std::string WriteOutput(const pc::PlacedEntry& output, const OutputMaker& make);

// Why a replacement did not happen, in the user's words, the system's reason included.
std::string WhyNotWritten(const pc::FileReplacement& replacement);
// "cannot be written", with the system's reason for `error` where there is one (not 0).
std::string CannotBeWrittenText(int error);

// Whether anything stands at the DOS name `name` below `dir` already (a link too, whether or
// not it leads anywhere).
bool OutputExists(const std::filesystem::path& dir, std::string_view name);

}  // namespace zed::conv
