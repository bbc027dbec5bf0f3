#pragma once
// Timing a drawing operation against a memset of a given size, in turn, in the same run: the
// memset is the floor any drawing of that many bytes is measured against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace bench_support {

// Reports `<name>_us`, `memset_us` and their `ratio` as counters.
template <typename Draw>
void TimeAgainstMemset(benchmark::State& state, pc::Machine& m, std::size_t bytes,
                       const std::string& name, Draw draw) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::uint8_t> plain(bytes);
  Clock::duration drawTime{}, memsetTime{};
  std::uint8_t fill = 0;
  for (auto _ : state) {
    ++fill;
    const auto t0 = Clock::now();
    draw(fill);
    const auto t1 = Clock::now();
    std::memset(plain.data(), fill, plain.size());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    drawTime += t1 - t0;
    memsetTime += t2 - t1;
    m.screen().TakeDrawn();
  }
  const double n = static_cast<double>(state.iterations());
  const double drawUs = std::chrono::duration<double, std::micro>(drawTime).count() / n;
  const double memsetUs = std::chrono::duration<double, std::micro>(memsetTime).count() / n;
  state.counters[name + "_us"] = drawUs;
  state.counters["memset_us"] = memsetUs;
  state.counters["ratio"] = drawUs / memsetUs;
}

}  // namespace bench_support
