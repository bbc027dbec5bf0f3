// zedconv: converts ZEDcells pictures to images and images to pictures, many at once, writes the
// palette for other editors and prints pictures' statistics.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "dos/command_arguments.h"
#include "zedconv/zedconv.h"

namespace {

bool ErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> given = pc::CommandArguments(argc, argv);
  const std::vector<std::string_view> args(given.begin(), given.end());
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) dir = ".";
  return zed::conv::RunZedconv(args, dir, std::cout, std::cerr, {.errorIsTerminal = ErrorIsTerminal()});
}
