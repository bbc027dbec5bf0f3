/*
 * Serves the current machine's arguments counted from 1, so index 0 gives an empty text too.
 */
#include "pc/command_line.h"

#include "pc/machine.h"

namespace pc {

int ParamCount() { return static_cast<int>(Current().args().size()); }

std::string ParamStr(int i) {
  const auto& args = Current().args();
  if (i < 1 || i > static_cast<int>(args.size())) return {};
  return args[static_cast<std::size_t>(i) - 1];
}

}  // namespace pc
