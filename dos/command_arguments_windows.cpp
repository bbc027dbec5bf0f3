#include "dos/command_arguments.h"

// clang-format off: shellapi.h needs windows.h before it
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "dos/windows_files.h"

namespace pc {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(windows::Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace pc
