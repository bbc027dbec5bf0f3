#include "platform/sdl/sdl_main.h"

#include <string>

#include "platform/codepage.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"

namespace pc {

int RunWithSdlHost(std::string_view programName, int argc, char** argv,
                   const std::function<void()>& program) {
  SdlHost host;
  Machine machine(host);
  machine.programName() = std::string(programName);
  for (int i = 1; i < argc; ++i) machine.args().push_back(Utf8ToCp866(argv[i]));
  // A real user never runs out of input, so a run ends only by returning or halting.
  return RunProgram(machine, program).exitCode;
}

}  // namespace pc
