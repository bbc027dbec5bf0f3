// Turning a whole frame of colour indices into the window's pixel format.
#include <benchmark/benchmark.h>

#include <vector>

#include "frame_convert.h"
#include "screen.h"

namespace {

void BM_ConvertFullFrame(benchmark::State& state) {
  static pc::Screen screen;
  for (int y = 0; y < pc::kScreenHeight; ++y)
    for (int x = 0; x < pc::kScreenWidth; ++x) screen.Row(y)[x] = static_cast<std::uint8_t>(x ^ y);
  std::vector<std::uint32_t> argb(pc::kScreenWidth * pc::kScreenHeight);
  const pc::PixelRect all{0, 0, pc::kScreenWidth - 1, pc::kScreenHeight - 1};
  for (auto _ : state) {
    pc::ConvertToArgb(screen, all, argb.data(), pc::kScreenWidth);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * pc::kScreenWidth * pc::kScreenHeight);
}
BENCHMARK(BM_ConvertFullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
