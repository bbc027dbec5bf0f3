// The editor's file commands on a 240 x 240 picture, whole: the start-up load with its redraw
// of both views and the status, and Save with its backup.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/editor_state.h"
#include "editor/load_picture.h"
#include "editor/recovery.h"
#include "editor/save_picture.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/linked_images.h"
#include "pc/machine.h"
#include "tests/support/scratch_directory.h"

namespace {

// A scratch directory holding PIC.ZED, a 240 x 240 picture of varied colours.
struct PictureDir : testing_support::ScratchDirectory {
  PictureDir() : ScratchDirectory("zed-bench") {
    std::string bytes = "ZEDcells 256 colors picture, ver 2.3\r\n240\r\n240\r\n";
    for (int y = 1; y <= 240; ++y)
      for (int x = 1; x <= 240; ++x) bytes += static_cast<char>(x * 3 + y * 7);
    Put("PIC.ZED", bytes);
  }
};

// The editor's state and a headless machine in graphics mode with the editor's fonts, the
// scratch directory as its working directory and PIC.ZED as its argument.
template <typename F>
void InEditor(const PictureDir& dir, F body) {
  pc::HeadlessHost host;
  auto machine = std::make_unique<pc::Machine>(host);
  machine->workingDirectory() = dir.dir;
  machine->args() = {"PIC.ZED"};
  auto s = std::make_unique<zed::editor::EditorState>();
  pc::RunProgram(*machine, [&] {
    pc::RegisterBGIfont(pc::GothicFontImage());
    pc::StartSvgaGraphics();
    pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);
    zed::editor::RecomputeGeometry(*s);
    body(*machine, *s);
  });
}

void BM_LoadStartupFile240(benchmark::State& state) {
  PictureDir dir;
  InEditor(dir, [&](pc::Machine& m, zed::editor::EditorState& s) {
    for (auto _ : state) {
      zed::editor::LoadStartupFile(s);
      m.screen().TakeDrawn();
    }
    if (s.PicWidth != 240 || s.FileName != "PIC.ZED") state.SkipWithError("the picture did not load");
  });
}
BENCHMARK(BM_LoadStartupFile240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// Writing the new file, flushing it to the disk, the backup renames: the flush dominates, and
// depends on the disk far more than on the program.
void BM_SaveWithBackup240(benchmark::State& state) {
  PictureDir dir;
  InEditor(dir, [&](pc::Machine&, zed::editor::EditorState& s) {
    zed::editor::LoadStartupFile(s);
    for (auto _ : state)
      if (!zed::editor::SaveWithBackup(s)) state.SkipWithError("the picture was not saved");
  });
}
BENCHMARK(BM_SaveWithBackup240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// What the exit spends keeping a picture with unsaved changes: the recovery file through the
// safe replacement (flushed to the disk), then the listing that keeps the newest 20.
void BM_KeepRecoveryFile240(benchmark::State& state) {
  PictureDir dir;
  InEditor(dir, [&](pc::Machine&, zed::editor::EditorState& s) {
    zed::editor::LoadStartupFile(s);
    for (auto _ : state)
      if (zed::editor::KeepRecoveryFile(s, dir.dir / "state" / "zedcells").kept.empty())
        state.SkipWithError("the picture was not kept");
  });
}
BENCHMARK(BM_KeepRecoveryFile240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
