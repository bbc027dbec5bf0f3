// The viewer's read-and-draw path on any file: the whole viewer run on a scratch directory with
// the file named on its command line. Title, sizes and the colours used must be those of the
// plain reading of the rules, every cell the grid holds must be on screen at its pixel, a
// picture of up to 240 x 240 cells must leave the band between its well and the divider
// untouched, every change must be marked for the window (the scripted host checks it), and the
// one key must end the run.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "fuzz/reference_reader.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/screen.h"
#include "tests/editor/poll_hook_host.h"
#include "tests/support/scratch_directory.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "viewer: %s\n", what.c_str());
  std::abort();
}

// One directory for the whole fuzzing run, removed when it ends.
const testing_support::ScratchDirectory& Scratch() {
  static const testing_support::ScratchDirectory scratch("zed-fuzz-view");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Scratch().Put("PIC.ZED", {reinterpret_cast<const char*>(data), size});

  reference::ByteReader in(bytes);
  const std::string title = in.TextLine();
  const std::int32_t w = in.NumberLine(), h = in.NumberLine();
  auto want = std::make_unique<zed::picture::CellGrid>();
  const reference::CellReading cells = reference::ReadCells(in, w, h, *want);
  int used = 0;
  for (bool seen : cells.seen) used += seen;

  editor_test::PollHookHost host(pc::InputScript().Key(' '));
  pc::Machine machine(host);
  machine.programName() = "ZEDshow";
  machine.args() = {"PIC.ZED"};
  machine.workingDirectory() = Scratch().dir;
  auto state = std::make_unique<zed::viewer::ViewerState>();
  bool checked = false;
  host.OnPoll([&](std::size_t steps) {
    if (steps != 0 || !host.inGraphics()) return;
    checked = true;
    const pc::Screen& screen = machine.screen();
    const int columns = std::clamp(w, 0, zed::picture::kGridSide - 1);
    const int rows = std::clamp(h, 0, zed::picture::kGridSide - 1);
    for (int y = 1; y <= rows; ++y)
      for (int x = 1; x <= columns; ++x)
        if (screen.Pixel(30 + x, 30 + y) != (*want)[x][y])
          Check(false, "cell " + std::to_string(x) + "," + std::to_string(y) + " not on screen");
    if (w >= 0 && w <= 240 && h >= 0 && h <= 240)
      for (int y = 8; y <= 759; ++y)
        for (int x = 283; x < 490; ++x)
          if (screen.Pixel(x, y) != 23)
            Check(false, "drawn between the well and the divider at " + std::to_string(x) + "," +
                             std::to_string(y));
  });
  const pc::RunResult r =
      pc::RunProgram(machine, [&] { zed::viewer::RunViewer(*state, zed::viewer::LinkedStartupImages()); });
  Check(!r.inputExhausted && r.exitCode == 0, "the run did not end with the key: " + r.error);
  Check(checked, "the viewer never waited for its key");
  Check(!host.inGraphics(), "graphics left on");
  Check(state->ViewTitle == title, "title");
  Check(state->ViewWidth == w && state->ViewHeight == h, "sizes");
  Check(state->UsedColors == used, "used colours");
  return 0;
}
