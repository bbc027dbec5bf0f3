#pragma once
// The emulated PC both programs run on: video memory and the graphics library's state, the
// keyboard, the INT 33h mouse driver, the speaker, the text console and the program's command
// line. It talks to the outside world only through a Host.
//
// The programs call free functions (InitGraph, ReadKey, Int33, Sound, ...) that act on the
// machine the current run is bound to; RunProgram binds it.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph_state.h"
#include "host.h"
#include "input_queue.h"
#include "mouse_driver.h"
#include "screen.h"

namespace pc {

class Machine {
 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host() { return host_; }
  Screen& screen() { return screen_; }
  GraphState& graph() { return graph_; }
  MouseDriver& mouse() { return mouse_; }
  InputQueue& input() { return input_; }

  // Shown as the window title.
  std::string& programName() { return programName_; }
  // The command line after the program name, as code-page-866 texts.
  std::vector<std::string>& args() { return args_; }
  // Where names without a directory are looked up and created; the process's own at start.
  std::filesystem::path& workingDirectory() { return workingDirectory_; }

  // What the program does when the user closes its window: run at the next input call. Without
  // one the program ends with exit code 0.
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

  // --- used by the services below ---------------------------------------------------------
  // Asks the host for input when none is queued (waiting as `wait` allows), then hands a window
  // close found at the head to the program.
  void PollInput(InputWait wait);
  void HandleCloseAtHead();
  std::optional<std::uint8_t>& pendingScan() { return pendingScan_; }
  bool& mousePolledSinceKeyCheck() { return mousePolledSinceKeyCheck_; }
  void WriteConsole(std::string_view cp866);

 private:
  Host& host_;
  Screen screen_;
  GraphState graph_;
  MouseDriver mouse_;
  InputQueue input_;
  std::string programName_;
  std::vector<std::string> args_;
  std::filesystem::path workingDirectory_;
  std::function<void()> closeHandler_;
  std::optional<std::uint8_t> pendingScan_;
  bool mousePolledSinceKeyCheck_ = false;
};

// The machine the running program is bound to. Only valid inside RunProgram.
Machine& Current();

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
