#pragma once
// Why a file cannot be opened for reading, in the words a user reads on standard error.
#include <string>
#include <string_view>

namespace pc {

// For a DOS name (dos_path.h) that did not open: "no such file", "permission denied", "is a
// directory" and so on. Asks the file system again, so the answer is about the file as it is now;
// when it would open after all, "cannot be read".
std::string WhyNotReadable(std::string_view name);

}  // namespace pc
