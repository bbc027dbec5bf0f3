// The editor's drawing of a whole picture, against a memset of the 768 x 768 edit area as the
// floor, both timed in turn in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/against_memset.h"
#include "bench/largest_picture.h"
#include "editor/editor_state.h"
#include "editor/rendering.h"
#include "editor/view_geometry.h"
#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace {

constexpr std::size_t kEditAreaBytes = 768 * 768;

// Times `draw` on a picture of `width` x `height` cells and a memset of the edit area
// alternately and reports both and their ratio.
template <typename Draw>
void AgainstMemset(benchmark::State& state, int width, int height, Draw draw) {
  bench_support::OnPicture(width, height, [&](pc::Machine& m, zed::editor::EditorState& s) {
    bench_support::TimeAgainstMemset(state, m, kEditAreaBytes, "draw", [&](std::uint8_t) { draw(s); });
  });
}

// Every size the goals name: the smallest picture, small ones with cells of many pixels, the
// start-up size, a large one, the largest and two of unlike sides (arguments: width, height).
void PictureSizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{1, 1}, {8, 8}, {40, 40}, {120, 120}, {240, 240}, {240, 17}, {13, 200}})
    b->Args({w, h});
  b->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true);
}

void BM_DrawEditAreaFull(benchmark::State& state) {
  AgainstMemset(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                [](zed::editor::EditorState& s) { zed::editor::DrawEditArea(s, zed::editor::EditAreaMode::Whole); });
}
BENCHMARK(BM_DrawEditAreaFull)->Apply(PictureSizes);

void BM_DrawEditAreaInteriors(benchmark::State& state) {
  AgainstMemset(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                [](zed::editor::EditorState& s) { zed::editor::DrawEditArea(s, zed::editor::EditAreaMode::Interiors); });
}
BENCHMARK(BM_DrawEditAreaInteriors)->Apply(PictureSizes);

void BM_DrawPreview(benchmark::State& state) {
  AgainstMemset(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                [](zed::editor::EditorState& s) { zed::editor::DrawPreview(s); });
}
BENCHMARK(BM_DrawPreview)->Apply(PictureSizes);

}  // namespace
