#pragma once
// A program's command-line arguments as UTF-8 text, whatever the system passes to main: on
// Windows main's are in the ANSI code page, which cannot spell most names, so they are taken
// from the wide command line instead.
#include <string>
#include <vector>

namespace pc {

// argv[1..argc-1].
std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace pc
