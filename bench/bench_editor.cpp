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

using bench_support::OnLargestPicture;

constexpr std::size_t kEditAreaBytes = 768 * 768;

// Times `draw` and a memset of the edit area alternately and reports both and their ratio.
template <typename Draw>
void AgainstMemset(benchmark::State& state, Draw draw) {
  OnLargestPicture([&](pc::Machine& m, zed::editor::EditorState& s) {
    bench_support::TimeAgainstMemset(state, m, kEditAreaBytes, "draw", [&](std::uint8_t) { draw(s); });
  });
}

void BM_DrawEditAreaFull240(benchmark::State& state) {
  AgainstMemset(state, [](zed::editor::EditorState& s) { zed::editor::DrawEditArea(s, zed::editor::EditAreaMode::Whole); });
}
BENCHMARK(BM_DrawEditAreaFull240)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawEditAreaInteriors240(benchmark::State& state) {
  AgainstMemset(state, [](zed::editor::EditorState& s) { zed::editor::DrawEditArea(s, zed::editor::EditAreaMode::Interiors); });
}
BENCHMARK(BM_DrawEditAreaInteriors240)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawPreview240(benchmark::State& state) {
  AgainstMemset(state, [](zed::editor::EditorState& s) { zed::editor::DrawPreview(s); });
}
BENCHMARK(BM_DrawPreview240)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
