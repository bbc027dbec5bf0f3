// zedconv: converts ZEDcells pictures to PNG and PNG images to ZEDcells pictures.
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "zedconv/zedconv.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::current_path(ec);
  if (ec) dir = ".";
  return zed::conv::RunZedconv(args, dir, std::cout, std::cerr);
}
