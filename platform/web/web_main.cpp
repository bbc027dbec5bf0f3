#include "web_main.h"

#include <string>

#include "codepage.h"
#include "machine.h"
#include "web_host.h"

namespace pc {
namespace {

WebHost* running = nullptr;

}  // namespace

int RunWithWebHost(std::string_view programName, std::string_view argument,
                   std::string_view folder, const std::function<void()>& program) {
  WebHost host;
  running = &host;
  Machine machine(host);
  machine.programName() = std::string(programName);
  if (!argument.empty()) machine.args().push_back(Utf8ToCp866(argument));
  machine.workingDirectory() = std::string(folder);
  // A real user never runs out of input, so a run ends only by returning or halting.
  const int exitCode = RunProgram(machine, program).exitCode;
  running = nullptr;
  return exitCode;
}

void CloseWebProgram() {
  if (running) running->RequestClose();
}

}  // namespace pc
