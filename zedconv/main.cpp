// zedconv: converts ZEDcells pictures to PNG and PNG images to ZEDcells pictures.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dos/command_arguments.h"
#include "zedconv/zedconv.h"

int main(int argc, char** argv) {
  const std::vector<std::string> given = pc::CommandArguments(argc, argv);
  const std::vector<std::string_view> args(given.begin(), given.end());
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) dir = ".";
  return zed::conv::RunZedconv(args, dir, std::cout, std::cerr);
}
