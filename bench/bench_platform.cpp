// Costs of the graphics primitives the programs lean on, against memset as the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/against_memset.h"
#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace {

// Runs `body` on a headless machine in graphics mode with the editor's fonts registered.
template <typename F>
void OnMachine(F body) {
  pc::HeadlessHost host;
  pc::Machine machine(host);
  pc::RunProgram(machine, [&] {
    pc::RegisterLinkedFonts();
    pc::StartSvgaGraphics();
    body(machine);
  });
}

// A full-screen Bar against a memset of the same 786,432 bytes, timed in turn in the same run.
void BM_FullScreenBarVsMemset(benchmark::State& state) {
  OnMachine([&](pc::Machine& m) {
    bench_support::TimeAgainstMemset(state, m, pc::kScreenWidth * pc::kScreenHeight, "bar",
                                     [](std::uint8_t color) {
                                       pc::SetFillStyle(pc::SolidFill, color);
                                       pc::Bar(0, 0, 1023, 767);
                                     });
  });
}
BENCHMARK(BM_FullScreenBarVsMemset)->MinTime(0.5);

void BM_Line(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    int i = 0;
    for (auto _ : state) {
      pc::SetColor(static_cast<std::uint8_t>(i));
      pc::Line(10 + (i & 63), 20, 700, 500 - (i & 127));  // a sloped line across a good part of the screen
      ++i;
    }
  });
}
BENCHMARK(BM_Line);

void BM_ShortHorizontalLine(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    int i = 0;
    for (auto _ : state) {
      pc::Line(100, i & 511, 103, i & 511);  // a grid line of a 3-pixel cell
      ++i;
    }
  });
}
BENCHMARK(BM_ShortHorizontalLine);

void BM_Rectangle(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    int i = 0;
    for (auto _ : state) {
      const int x = (i * 19) % 740, y = (i * 7) % 740;
      pc::Rectangle(x, y, x + 19, y + 19);  // a cell outline at the start-up cell size
      ++i;
    }
  });
}
BENCHMARK(BM_Rectangle);

void BM_SmallBar(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    int i = 0;
    for (auto _ : state) {
      const int x = (i * 19) % 740, y = (i * 7) % 740;
      pc::SetFillStyle(pc::SolidFill, static_cast<std::uint8_t>(i));
      pc::Bar(x + 1, y + 1, x + 18, y + 18);  // a cell interior at the start-up cell size
      ++i;
    }
  });
}
BENCHMARK(BM_SmallBar);

void BM_OutTextXY12(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    pc::SetColor(2);
    pc::SetTextStyle(pc::GothicFont, pc::HorizDir, 3);
    for (auto _ : state) pc::OutTextXY(786, 100, "PICTURE1.ZED");
  });
}
BENCHMARK(BM_OutTextXY12);

void BM_OutTextXY12Small5(benchmark::State& state) {
  OnMachine([&](pc::Machine&) {
    pc::SetColor(34);
    pc::SetTextStyle(pc::SmallFont, pc::HorizDir, 5);
    for (auto _ : state) pc::OutTextXY(788, 415, "F1 Get Color");
  });
}
BENCHMARK(BM_OutTextXY12Small5);

}  // namespace
