#include "machine.h"

#include "codepage.h"
#include "command_line.h"
#include "console.h"
#include "graph.h"
#include "keyboard.h"
#include "speaker.h"

namespace pc {
namespace {

thread_local Machine* current = nullptr;

// Binds a machine to the running program for the length of a run.
class Binding {
 public:
  explicit Binding(Machine& m) : previous_(current) { current = &m; }
  ~Binding() { current = previous_; }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

 private:
  Machine* previous_;
};

}  // namespace

Machine::Machine(Host& host) : host_(host) {
  std::error_code ec;
  workingDirectory_ = std::filesystem::current_path(ec);
}

Machine::~Machine() = default;

void Machine::PollInput(InputWait wait) {
  if (input_.Empty()) host_.CollectInput(input_, wait);
  HandleCloseAtHead();
}

void Machine::HandleCloseAtHead() {
  while (!input_.Empty() && input_.Front().kind == InputEvent::Kind::CloseWindow) {
    input_.Pop();
    if (closeHandler_) {
      closeHandler_();
    } else {
      Halt(0);
    }
  }
}

void Machine::WriteConsole(std::string_view cp866) { host_.WriteConsole(Cp866ToUtf8(cp866)); }

Machine& Current() { return *current; }

void Halt(int exitCode) { throw ProgramHalt{exitCode}; }

RunResult RunProgram(Machine& machine, const std::function<void()>& program) {
  Binding bind(machine);
  RunResult result;
  try {
    program();
  } catch (const ProgramHalt& halt) {
    result.exitCode = halt.exitCode;
  } catch (const InputExhausted& e) {
    result.inputExhausted = true;
    result.error = e.message;
  }
  // A program that stopped in graphics mode (or mid-tone) leaves the host as CloseGraph would.
  CloseGraph();
  machine.host().StopTone();
  return result;
}

// --- keyboard ---------------------------------------------------------------------------

char ReadKey() {
  Machine& m = Current();
  if (auto& pending = m.pendingScan()) {
    const char scan = static_cast<char>(*pending);
    pending.reset();
    return scan;
  }
  InputQueue& q = m.input();
  for (;;) {
    m.PollInput(InputWait::Long);
    if (q.Empty()) continue;
    const InputEvent e = q.Front();
    q.Pop();
    if (e.IsMouse()) {
      m.mouse().Apply(e);  // nobody polls the mouse while the program waits for a key
      continue;
    }
    if (e.character != 0) return static_cast<char>(e.character);
    m.pendingScan() = e.scan;
    return 0;
  }
}

bool KeyPressed() {
  Machine& m = Current();
  if (m.pendingScan()) return true;
  InputQueue& q = m.input();
  m.PollInput(InputWait::Brief);
  // Mouse events ahead of a key belong to the program's mouse polls; a program that does not
  // poll the mouse between two key checks gets them applied here, so its keys still come.
  if (!m.mousePolledSinceKeyCheck()) {
    while (!q.Empty() && q.Front().IsMouse()) {
      m.mouse().Apply(q.Front());
      q.Pop();
    }
    m.HandleCloseAtHead();
  }
  m.mousePolledSinceKeyCheck() = false;
  return !q.Empty() && q.Front().kind == InputEvent::Kind::Key;
}

// --- speaker ----------------------------------------------------------------------------

void Sound(unsigned hz) { Current().host().StartTone(hz); }
void NoSound() { Current().host().StopTone(); }
void Delay(unsigned ms) {
  Machine& m = Current();
  m.host().Sleep(ms, m.input());
}

// --- console and command line -----------------------------------------------------------

void WriteText(std::string_view text) { Current().WriteConsole(text); }

void WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  Current().WriteConsole(line);
}

int ParamCount() { return static_cast<int>(Current().args().size()); }

std::string ParamStr(int i) {
  auto& args = Current().args();
  if (i < 1 || i > static_cast<int>(args.size())) return {};
  return args[static_cast<std::size_t>(i) - 1];
}

}  // namespace pc
