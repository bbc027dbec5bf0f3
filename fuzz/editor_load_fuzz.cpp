// The editor's load path on any file: the whole editor started on a scratch directory with the
// file named on its command line, as a user would. The load must accept exactly the sizes it
// can show (clamping 241..32767 to 240 with a short tone each), read the cells as the plain
// reading of the rules gives them, or refuse the file (a size it cannot show, a line longer
// than any picture's) with the failure tone and keep the untitled picture; the screen must show the result; and the exit key must end the run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/startup.h"
#include "fuzz/reference_reader.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "tests/editor/editor_invariants.h"
#include "tests/editor/poll_hook_host.h"
#include "tests/support/scratch_directory.h"

namespace {

void Check(bool ok, const std::string& what = "") {
  if (ok) return;
  std::fprintf(stderr, "editor load: %s\n", what.c_str());
  std::abort();
}

// One directory for the whole fuzzing run, removed when it ends.
const testing_support::ScratchDirectory& Scratch() {
  static const testing_support::ScratchDirectory scratch("zed-fuzz-load");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  Scratch().Put("pic.zed", {reinterpret_cast<const char*>(data), size});

  // What the file must give.
  reference::ByteReader in(bytes);
  in.TextLine();
  const std::int32_t w = in.NumberLine(), h = in.NumberLine();
  const bool accepted = !in.tooLong && w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
  const int width = accepted ? std::min(w, 240) : 40, height = accepted ? std::min(h, 240) : 40;
  auto want = std::make_unique<zed::picture::CellGrid>();
  if (accepted) reference::ReadCells(in, width, height, *want);
  std::vector<pc::ToneRecord> tones;
  if (w > 240 && w <= 32767 && !in.tooLong) tones.push_back({1000, 100});
  if (h > 240 && h <= 32767 && !in.tooLong) tones.push_back({1000, 100});
  if (!accepted) tones.push_back({500, 300});

  editor_test::PollHookHost host(pc::InputScript().Key('e'));
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  machine.args() = {"pic.zed"};
  machine.workingDirectory() = Scratch().dir;
  auto state = std::make_unique<zed::editor::EditorState>();
  bool checked = false;
  host.OnPoll([&](std::size_t steps) {
    // Until the start-up load is over the picture is still being read.
    if (steps != 0 || state->Startup.kind != zed::editor::StartupPicture::Kind::None || checked) return;
    checked = true;
    const std::string fault = editor_test::EditorFault(*state, machine.screen(), true);
    Check(fault.empty(), fault);
  });
  const pc::RunResult r =
      pc::RunProgram(machine, [&] { zed::editor::RunEditor(*state, zed::editor::LinkedStartupImages()); });
  Check(!r.inputExhausted && r.exitCode == 0, "the run did not end with the exit key: " + r.error);
  Check(checked, "the editor never reached its loop");
  Check(state->PicWidth == width && state->PicHeight == height, "size");
  Check(state->FileName == (accepted ? "PIC.ZED" : ""), "file name " + state->FileName);
  Check(host.tones() == tones, "tones");
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x)
      if (state->PictureGrid[x][y] != (*want)[x][y]) Check(false, "cells");
  return 0;
}
