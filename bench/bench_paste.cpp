// A paste of a whole 240 x 240 clipboard block onto a 240 x 240 picture, in each mode: opening
// and reading the clipboard file, turning the block, and repainting both views.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/editor_state.h"
#include "editor/paste_clipboard.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"
#include "picture/picture_file.h"
#include "tests/support/scratch_directory.h"

namespace {

// A directory holding a clipboard file of a 240 x 240 block of varied colours (no 0, so every
// byte is stored).
struct ClipboardDir : testing_support::ScratchDirectory {
  ClipboardDir() : ScratchDirectory("zed-bench") {
    std::string bytes = std::string(zed::picture::ClipboardFileHeader) + "\r\n240\r\n240\r\n";
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 240; ++x) bytes += static_cast<char>(1 + (x * 5 + y * 11) % 255);
    Put("ZEDCELLS.TMP", bytes);
  }
};

void PasteBlock240(benchmark::State& state, zed::editor::PasteMode mode) {
  ClipboardDir dir;
  pc::HeadlessHost host;
  auto machine = std::make_unique<pc::Machine>(host);
  machine->workingDirectory() = dir.dir;
  auto s = std::make_unique<zed::editor::EditorState>();
  s->PicWidth = 240;
  s->PicHeight = 240;
  zed::editor::RecomputeGeometry(*s);
  pc::RunProgram(*machine, [&] {
    pc::StartSvgaGraphics();
    for (auto _ : state) {
      if (!zed::editor::PasteClipboard(*s, mode)) {
        state.SkipWithError("the clipboard file could not be opened");
        break;
      }
      machine->screen().TakeDrawn();
    }
  });
}

void BM_Paste240(benchmark::State& state) { PasteBlock240(state, zed::editor::PasteMode::Paste); }
void BM_Paste90_240(benchmark::State& state) { PasteBlock240(state, zed::editor::PasteMode::Paste90); }
void BM_Paste180_240(benchmark::State& state) { PasteBlock240(state, zed::editor::PasteMode::Paste180); }
void BM_Paste270_240(benchmark::State& state) { PasteBlock240(state, zed::editor::PasteMode::Paste270); }
BENCHMARK(BM_Paste240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Paste90_240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Paste180_240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_Paste270_240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
