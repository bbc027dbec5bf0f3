#pragma once
// Running the whole viewer on a scripted host in a scratch directory, with what it left behind:
// its state, its screen, its console, its tones, and whether the screen was still blank when
// each tone began.
#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "tests/support/picture_file_bytes.h"
#include "tests/support/scratch_directory.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace viewer_test {

class RecordingHost : public pc::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  void StartTone(unsigned hz) override {
    bool blank = true;
    if (machine_ != nullptr) {
      const pc::Screen& s = machine_->screen();
      for (int y = 0; y < pc::kScreenHeight && blank; ++y)
        for (int x = 0; x < pc::kScreenWidth; ++x)
          if (s.Pixel(x, y) != 0) {
            blank = false;
            break;
          }
    }
    blankAtTone_.push_back(blank && inGraphics());
    HeadlessHost::StartTone(hz);
  }
  void Attach(pc::Machine& m) { machine_ = &m; }
  // One entry per tone: the program was in graphics and had drawn nothing yet.
  const std::vector<bool>& blankAtTone() const { return blankAtTone_; }

 private:
  pc::Machine* machine_ = nullptr;
  std::vector<bool> blankAtTone_;
};

// A fresh directory made the machine's working directory; the viewer run there with `args`.
struct ViewerRun : testing_support::ScratchDirectory {
  explicit ViewerRun(pc::InputScript script = pc::InputScript().Key(' '), bool canDisplay = true)
      : ScratchDirectory("zedshow"), host(std::move(script), canDisplay), machine(host) {
    host.Attach(machine);
    machine.programName() = "ZEDshow";
    machine.workingDirectory() = dir;
  }

  // The viewer always ends by itself (its key, a closed window, a file it cannot open, a failed
  // start-up); a run that stopped because the script ran out fails the test where it was made,
  // whatever exit code it reports.
  pc::RunResult Run(std::vector<std::string> args,
                    const zed::viewer::StartupImages& images = zed::viewer::LinkedStartupImages(),
                    std::source_location where = std::source_location::current()) {
    machine.args() = std::move(args);
    const pc::RunResult r = pc::RunProgram(machine, [&] { zed::viewer::RunViewer(*state, images); });
    if (r.inputExhausted)
      ADD_FAILURE_AT(where.file_name(), where.line()) << "the viewer was still waiting: " << r.error;
    return r;
  }
  const pc::Screen& screen() { return machine.screen(); }

  RecordingHost host;
  pc::Machine machine;
  std::unique_ptr<zed::viewer::ViewerState> state = std::make_unique<zed::viewer::ViewerState>();
};

// A picture file as the editor writes it: its identification line, the sizes, the cells row by
// row from `cell(x, y)`.
template <typename Cell>
std::string PictureFile(const std::string& title, int width, int height, Cell cell) {
  std::string cells;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) cells += static_cast<char>(cell(x, y));
  return testing_support::PictureFile(width, height, cells, title);
}

}  // namespace viewer_test
