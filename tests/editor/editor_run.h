#pragma once
// Running the whole editor on a scripted host, with a record of what each poll found drawn.
#include <cstdint>
#include <memory>
#include <source_location>
#include <string>

#include <gtest/gtest.h>
#include <vector>

#include "editor/editor_state.h"
#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/screen.h"

namespace editor_test {

// A scripted host that also notes, each time the program looks for input, which part of the
// screen was drawn since it last looked, and whether console text came while in graphics.
class RecordingHost : public pc::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  struct Look {
    std::size_t stepsDelivered;  // script steps handed over before this look
    pc::PixelRect drawn;         // drawn since the previous look
  };

  void CollectInput(pc::InputQueue& input, pc::InputWait wait) override {
    if (machine_ != nullptr) looks_.push_back({stepsDelivered(), machine_->screen().TakeDrawn()});
    HeadlessHost::CollectInput(input, wait);
  }
  bool WriteConsole(std::string_view utf8) override {
    if (inGraphics()) consoleInGraphics_ = true;
    return HeadlessHost::WriteConsole(utf8);
  }

  void Attach(pc::Machine& m) { machine_ = &m; }
  const std::vector<Look>& looks() const { return looks_; }
  bool consoleInGraphics() const { return consoleInGraphics_; }

  // Everything the program drew in answer to script step `step` (1-based): from the look that
  // handed it over to the look that handed over the next one (or to the end of the run).
  pc::PixelRect DrawnAfterStep(std::size_t step) const {
    pc::PixelRect r = pc::kNoPixels;
    for (const Look& look : looks_)
      if (look.stepsDelivered == step && !look.drawn.Empty()) r.Include(look.drawn);
    return r;
  }

 private:
  pc::Machine* machine_ = nullptr;
  std::vector<Look> looks_;
  bool consoleInGraphics_ = false;
};

// How a test means its editor run to end. A run that ends otherwise fails the test: a script
// that runs out before the exit key usually means the program waited somewhere unexpected, and
// an early end means it stopped before doing what the rest of the script asks.
enum class RunEnd {
  Exit,          // the program ended by itself (the exit key, a closed window) with exit code 0
  ScriptUsedUp,  // the script ran out while the program still waited for input
  Either,        // the test looks at what the run did, not at how it ended
};

// One run of the editor: a fresh state, a scripted host, and what was left afterwards.
struct EditorRun {
  explicit EditorRun(pc::InputScript script) : host(std::move(script)), machine(host) {
    host.Attach(machine);
    machine.programName() = "ZEDcells";
  }
  pc::RunResult Run(RunEnd expected = RunEnd::Exit,
                    const zed::editor::StartupImages& images = zed::editor::LinkedStartupImages(),
                    std::source_location where = std::source_location::current()) {
    const pc::RunResult r = pc::RunProgram(machine, [&] { zed::editor::RunEditor(*state, images); });
    if (expected == RunEnd::Exit && (r.inputExhausted || r.exitCode != 0))
      ADD_FAILURE_AT(where.file_name(), where.line())
          << "the editor should have ended by itself with exit code 0, but "
          << (r.inputExhausted ? "was still waiting: " + r.error
                               : "ended with exit code " + std::to_string(r.exitCode));
    if (expected == RunEnd::ScriptUsedUp && !r.inputExhausted)
      ADD_FAILURE_AT(where.file_name(), where.line())
          << "the editor ended (exit code " << r.exitCode << ") before its script did, after "
          << host.stepsDelivered() << " steps";
    return r;
  }
  pc::RunResult Run(const zed::editor::StartupImages& images,
                    std::source_location where = std::source_location::current()) {
    return Run(RunEnd::Exit, images, where);
  }
  const pc::Screen& screen() const { return const_cast<pc::Machine&>(machine).screen(); }

  RecordingHost host;
  pc::Machine machine;
  std::unique_ptr<zed::editor::EditorState> state = std::make_unique<zed::editor::EditorState>();
};

// Mouse coordinate inside cell `n` with a MouseStep of `step`.
inline int CellCenter(int n, int step = 10) { return step * (n - 1) + step / 2; }

}  // namespace editor_test
