#pragma once
// The emulated PC both programs run on: video memory, the graphics library, the keyboard, the
// INT 33h mouse driver, the speaker, the text console and the program's command line, one file
// each. It talks to the outside world only through a Host.
//
// The programs call free functions (InitGraph, ReadKey, Int33, Sound, ...) that act on the
// machine the current run is bound to; RunProgram binds it. The devices' own state is the
// platform's business: its types are declared here only so that the platform and its tests can
// reach them.
#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dos/source_location.h"
#include "pc/desktop.h"
#include "pc/host.h"
#include "pc/input_queue.h"
#include "pc/screen.h"

namespace pc {

struct GraphState;
struct KeyboardState;
class MouseState;
class InputSharing;

class Machine {
 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host() { return host_; }
  Screen& screen() { return screen_; }
  // Everything the user did that the program has not looked at yet, in order.
  InputQueue& input() { return input_; }

  // Shown as the window title.
  std::string& programName() { return programName_; }
  // The command line after the program name, as code-page-866 texts.
  std::vector<std::string>& args() { return args_; }
  // Where names without a directory are looked up and created; the process's own at start.
  std::filesystem::path& workingDirectory() { return workingDirectory_; }

  // What the program does when the user closes its window: run at the next input call. Without
  // one the program ends with exit code 0.
  void SetCloseHandler(std::function<void()> handler);

  // The last text of each kind told to a screen reader (desktop.h).
  std::string& lastAnnounced(Announcement kind) {
    return announced_[static_cast<std::size_t>(kind)];
  }

  // The devices' state.
  GraphState& graph() { return *graph_; }
  KeyboardState& keyboard() { return *keyboard_; }
  MouseState& mouse() { return *mouse_; }
  InputSharing& sharing() { return *sharing_; }

 private:
  Host& host_;
  Screen screen_;
  InputQueue input_;
  std::string programName_;
  std::vector<std::string> args_;
  std::filesystem::path workingDirectory_;
  std::array<std::string, kAnnouncementKinds> announced_;
  std::unique_ptr<GraphState> graph_;
  std::unique_ptr<KeyboardState> keyboard_;
  std::unique_ptr<MouseState> mouse_;
  std::unique_ptr<InputSharing> sharing_;
};

// The machine the running program is bound to, set by RunProgram for the length of a run; read
// it through Current.
extern constinit thread_local Machine* boundMachine;
[[noreturn]] void NoMachineBound(SourceLocation caller);

// The machine the running program is bound to. Outside a run there is none: the call throws
// std::logic_error naming `caller`, the platform function that needed the machine. Inline, since
// every drawing call starts here and most of them draw only a few pixels.
inline Machine& Current(SourceLocation caller = SourceLocation::current()) {
  Machine* const m = boundMachine;
  if (m == nullptr) [[unlikely]] NoMachineBound(caller);
  return *m;
}

// Ends the program with an exit code (unwinds to RunProgram).
[[noreturn]] void Halt(int exitCode);

struct ProgramHalt {
  int exitCode;
};

// Thrown by a host that can supply no more input while the program waits for some.
struct InputExhausted : std::exception {
  explicit InputExhausted(std::string m) : message(std::move(m)) {}
  const char* what() const noexcept override { return message.c_str(); }
  std::string message;
};

struct RunResult {
  int exitCode = 0;
  bool inputExhausted = false;  // the run stopped because a scripted host ran out of input
  std::string error;            // why it stopped, naming the script position
};

// Runs `program` on `machine` until it ends (returns, halts, or its scripted input runs out).
RunResult RunProgram(Machine& machine, const std::function<void()>& program);

}  // namespace pc
