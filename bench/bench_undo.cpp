// Undo and redo: a whole-picture step of the largest picture taken back and brought again with
// its redraw, recording a one-cell stroke, and what a thousand one-cell strokes keep in memory.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "bench/largest_picture.h"
#include "editor/edit_loop.h"
#include "editor/editor_state.h"
#include "editor/new_picture.h"
#include "editor/undo_redo.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace {

using bench_support::OnLargestPicture;

// New on the 240 x 240 picture is the step: each iteration undoes it (the picture back, both
// views and the boxes redrawn, the cursor and its status) and redoes it.
void BM_UndoRedoWholePicture240(benchmark::State& state) {
  OnLargestPicture([&](pc::Machine& m, zed::editor::EditorState& s) {
    s.LastKey = 'n';
    zed::editor::BeginKeyStep(s);
    zed::editor::NewPicture(s);
    zed::editor::EndStep(s);
    for (auto _ : state) {
      if (!zed::editor::UndoStep(s) || !zed::editor::RedoStep(s)) {
        state.SkipWithError("the step was not kept");
        break;
      }
      zed::editor::FinishDispatch(s);
      m.screen().TakeDrawn();
    }
    state.SetItemsProcessed(2 * state.iterations());  // items/s: undos and redos
  });
}
BENCHMARK(BM_UndoRedoWholePicture240)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// A click on one cell of the largest picture, as the editing loop records it: the picture
// noted at the press, the changed cell found at the release.
void BM_RecordOneCellStroke240(benchmark::State& state) {
  OnLargestPicture([&](pc::Machine&, zed::editor::EditorState& s) {
    std::uint8_t color = 0;
    for (auto _ : state) {
      zed::editor::TrackStroke(s, 1);
      s.PictureGrid[120][120] = ++color;
      zed::editor::TrackStroke(s, 0);
    }
  });
}
BENCHMARK(BM_RecordOneCellStroke240)->Unit(benchmark::kMicrosecond);

// 1,000 one-cell strokes, each on another cell: the history's own reckoning and what the heap
// grew by.
void BM_MemoryOf1000OneCellStrokes(benchmark::State& state) {
  for (auto _ : state) {
    auto s = std::make_unique<zed::editor::EditorState>();
    const std::size_t heapBefore = ::mallinfo2().uordblks;
    for (int i = 0; i < 1000; ++i) {
      s->History.Open(*s, zed::editor::StepKind::Cells);
      s->PictureGrid[1 + i % 240][1 + i / 240] = 1;
      s->History.Close(*s);
    }
    const std::size_t heapAfter = ::mallinfo2().uordblks;
    state.counters["steps"] = static_cast<double>(s->History.UndoCount());
    state.counters["history_bytes"] = static_cast<double>(s->History.MemoryBytes());
    state.counters["heap_bytes"] = static_cast<double>(heapAfter - heapBefore);
  }
}
BENCHMARK(BM_MemoryOf1000OneCellStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
