#pragma once
// The start of a program on the real window.
#include <functional>
#include <string_view>

namespace pc {

// Runs `program` on an emulated PC shown in an SDL2 window. `programName` titles the window;
// argv[1..] (UTF-8) become the program's code-page-866 command line. Returns the exit code.
int RunWithSdlHost(std::string_view programName, int argc, char** argv,
                   const std::function<void()>& program);

}  // namespace pc
