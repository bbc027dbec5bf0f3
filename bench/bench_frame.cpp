// The host's side of a frame: finding what changed and turning it into the window's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/against_memset.h"
#include "hosts/sdl/frame_convert.h"
#include "hosts/window/changed_area.h"
#include "palette/palette.h"
#include "pc/screen.h"

namespace {

using namespace pc;

const PixelPalette& Palette() { return DefaultPaletteArgb(); }

std::unique_ptr<Screen> Pattern() {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s->Row(y)[x] = static_cast<std::uint8_t>(x ^ y);
  return s;
}

// Much like the editor's start: a grid of cells on black beside a busy panel of text and colours.
std::unique_ptr<Screen> StartLike() {
  auto s = std::make_unique<Screen>();
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* row = s->Row(y);
    for (int x = 0; x < 768; ++x) row[x] = (x % 19 == 0 || y % 19 == 0) ? 8 : 0;
    for (int x = 768; x < kScreenWidth; ++x) row[x] = static_cast<std::uint8_t>(x ^ y);
  }
  return s;
}

// The start's first frame at scale 1.
void BM_ScaleStartFrame(benchmark::State& state) {
  const auto screen = StartLike();
  std::vector<std::uint32_t> out(kScreenWidth * kScreenHeight);
  const ViewRect view = FitScreen(kScreenWidth, kScreenHeight);
  for (auto _ : state) {
    ScaleToOutput(*screen, kWholeScreen, view, Palette(), out.data(), kScreenWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * view.w * view.h);
}
BENCHMARK(BM_ScaleStartFrame)->Unit(benchmark::kMicrosecond);

// A whole frame into a window of `range(0)` x `range(1)` pixels (every pixel unlike its
// neighbours: no runs).
void BM_ScaleFullFrame(benchmark::State& state) {
  const auto screen = Pattern();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  const ViewRect view = FitScreen(w, h);
  for (auto _ : state) {
    ScaleToOutput(*screen, kWholeScreen, view, Palette(), out.data(), w);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * view.w * view.h);
}
BENCHMARK(BM_ScaleFullFrame)
    ->Args({1024, 768})
    ->Args({2048, 1536})
    ->Args({800, 600})
    ->Unit(benchmark::kMicrosecond);

// A whole frame of the editor-like screen shrunk into a window of `range(0)` x `range(1)`
// pixels (every window pixel averaged), against a memset of the screen's 786,432 bytes.
void BM_ShrunkFrameVsMemset(benchmark::State& state) {
  const auto screen = StartLike();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  const ViewRect view = FitScreen(w, h);
  bench_support::TimeInTurn(
      state, "frame",
      [&](std::uint64_t) { ScaleToOutput(*screen, kWholeScreen, view, Palette(), out.data(), w); }, "memset",
      bench_support::MemsetFloor(kScreenWidth * kScreenHeight), [] {});
}
BENCHMARK(BM_ShrunkFrameVsMemset)->Args({960, 720})->Args({640, 480})->MinTime(0.5);

// One cell painted (an 18 x 18 bar inside its grid lines) and shown in a shrunk window: found
// among the changes and converted, against a whole frame at the same size. The ratio stays near
// the cell's share of the screen (0.04 %) when the cost follows the cell.
void BM_ShrunkCellVsFrame(benchmark::State& state) {
  auto screen = StartLike();
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
  const ViewRect view = FitScreen(w, h);
  ChangedArea changes;
  changes.ShowAll(*screen);
  changes.Clear();
  const PixelRect cell{172, 172, 189, 189};
  bench_support::TimeInTurn(
      state, "cell",
      [&](std::uint64_t n) {
        for (int y = cell.y1; y <= cell.y2; ++y)
          std::memset(screen->Row(y) + cell.x1, static_cast<int>(n % 200), cell.x2 - cell.x1 + 1);
        screen->MarkDrawn(cell.x1, cell.y1, cell.x2, cell.y2);
        changes.Take(*screen, screen->TakeDrawn());
        for (const PixelRect& r : changes.Rects()) ScaleToOutput(changes.Shown(), r, view, Palette(), out.data(), w);
        changes.Clear();
      },
      "frame", [&](std::uint64_t) { ScaleToOutput(*screen, kWholeScreen, view, Palette(), out.data(), w); },
      [] {});
}
BENCHMARK(BM_ShrunkCellVsFrame)->Args({960, 720})->Args({640, 480})->MinTime(0.5);

// What a cursor step across a cell costs the host: the old and the new cursor outline and the
// three status numbers redrawn (a little more than changed), compared with what was shown and
// the changes converted at scale 1.
void BM_CursorStepFrame(benchmark::State& state) {
  auto screen = Pattern();
  ChangedArea changes;
  changes.ShowAll(*screen);
  changes.Clear();
  std::vector<std::uint32_t> out(kScreenWidth * kScreenHeight);
  const ViewRect view = FitScreen(kScreenWidth, kScreenHeight);
  const PixelRect outlines{200, 200, 240, 220};
  const PixelRect status[] = {{880, 280, 1000, 310}, {880, 330, 1000, 360}, {880, 380, 1000, 410}};
  std::uint8_t colour = 0;
  for (auto _ : state) {
    ++colour;
    for (int x = outlines.x1; x <= outlines.x2; ++x) screen->Row(outlines.y1)[x] = colour;
    for (const PixelRect& r : status) screen->Row(r.y1 + 5)[r.x1 + 10] = colour;
    screen->MarkDrawn(outlines.x1, outlines.y1, outlines.x2, outlines.y2);
    for (const PixelRect& r : status) screen->MarkDrawn(r.x1, r.y1, r.x2, r.y2);
    changes.Take(*screen, screen->TakeDrawn());
    for (const PixelRect& r : changes.Rects()) {
      ScaleToOutput(changes.Shown(), r, view, Palette(), out.data(), kScreenWidth);
    }
    changes.Clear();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CursorStepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
