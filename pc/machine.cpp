#include "pc/machine.h"

#include <stdexcept>

#include "dos/files_kept.h"
#include "dos/working_directory.h"
#include "pc/graph.h"
#include "pc/private/graph_state.h"
#include "pc/private/input_sharing.h"
#include "pc/private/keyboard_state.h"
#include "pc/private/mouse_state.h"

namespace pc {
namespace {

// Binds a machine to the running program for the length of a run.
class Binding {
 public:
  explicit Binding(Machine& m) : previous_(boundMachine) { boundMachine = &m; }
  ~Binding() { boundMachine = previous_; }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  Machine* previous_;
};

}  // namespace

Machine::Machine(Host& host)
    : host_(host),
      graph_(std::make_unique<GraphState>()),
      keyboard_(std::make_unique<KeyboardState>()),
      mouse_(std::make_unique<MouseState>()),
      sharing_(std::make_unique<InputSharing>(host, input_, *mouse_)) {
  std::error_code ec;
  workingDirectory_ = std::filesystem::current_path(ec);
}

Machine::~Machine() = default;

void Machine::SetCloseHandler(std::function<void()> handler) {
  sharing_->SetCloseHandler(std::move(handler));
}

constinit thread_local Machine* boundMachine = nullptr;

void NoMachineBound(SourceLocation caller) {
  throw std::logic_error(std::string(caller.function_name()) +
                         " was called outside a program run: the emulated PC's functions work "
                         "only inside pc::RunProgram");
}

void Halt(int exitCode) { throw ProgramHalt{exitCode}; }

RunResult RunProgram(Machine& machine, const std::function<void()>& program) {
  Binding bind(machine);
  // The program's DOS names are looked up where its machine says.
  WorkingDirectoryScope directory(machine.workingDirectory());
  // And whether what it writes is kept is its host's to say.
  FilesKeptScope kept([&machine] { return machine.host().KeepFiles(); });
  RunResult result;
  try {
    program();
  } catch (const ProgramHalt& halt) {
    result.exitCode = halt.exitCode;
  } catch (const InputExhausted& e) {
    result.inputExhausted = true;
    result.error = e.message;
  } catch (...) {
    // Anything else is a fault the caller must see; the host is still left as CloseGraph would.
    CloseGraph();
    machine.host().StopTone();
    throw;
  }
  // A program that stopped in graphics mode (or mid-tone) leaves the host as CloseGraph would.
  CloseGraph();
  machine.host().StopTone();
  return result;
}

}  // namespace pc
