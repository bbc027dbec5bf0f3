#include "hosts/sdl/sdl_main.h"

#include <string>

#include "codepage/codepage.h"
#include "dos/command_arguments.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/machine.h"

namespace pc {

int RunWithSdlHost(std::string_view programName, int argc, char** argv,
                   const std::function<void()>& program) {
  SdlHost host;
  Machine machine(host);
  machine.programName() = std::string(programName);
  for (const std::string& arg : CommandArguments(argc, argv)) machine.args().push_back(Utf8ToCp866(arg));
  // A real user never runs out of input, so a run ends only by returning or halting.
  return RunProgram(machine, program).exitCode;
}

}  // namespace pc
