#pragma once
// Timing an operation against a floor in turn, in the same run, so that a busy machine slows
// both alike: most often a memset of a given size, the floor any drawing of that many bytes is
// measured against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace bench_support {

// Runs `work(n)` and then `floor(n)` in every iteration (n counts the iterations, from 1), and
// `after()` untimed; reports `<name>_us`, `<floorName>_us` and their `ratio` as counters.
template <typename Work, typename Floor, typename After>
void TimeInTurn(benchmark::State& state, const std::string& name, Work work,
                const std::string& floorName, Floor floor, After after) {
  using Clock = std::chrono::steady_clock;
  Clock::duration workTime{}, floorTime{};
  std::uint64_t n = 0;
  for (auto _ : state) {
    ++n;
    const auto t0 = Clock::now();
    work(n);
    const auto t1 = Clock::now();
    floor(n);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    workTime += t1 - t0;
    floorTime += t2 - t1;
    after();
  }
  const double iterations = static_cast<double>(state.iterations());
  const double workUs = std::chrono::duration<double, std::micro>(workTime).count() / iterations;
  const double floorUs = std::chrono::duration<double, std::micro>(floorTime).count() / iterations;
  state.counters[name + "_us"] = workUs;
  state.counters[floorName + "_us"] = floorUs;
  state.counters["ratio"] = workUs / floorUs;
}

// A memset of `bytes` bytes with a new value each time, as a floor.
class MemsetFloor {
 public:
  explicit MemsetFloor(std::size_t bytes) : plain_(bytes) {}
  void operator()(std::uint64_t n) { std::memset(plain_.data(), static_cast<std::uint8_t>(n), plain_.size()); }

 private:
  std::vector<std::uint8_t> plain_;
};

// `draw(fill)` against a memset of `bytes` bytes with the same fill; reports `<name>_us`,
// `memset_us` and their `ratio` as counters.
template <typename Draw>
void TimeAgainstMemset(benchmark::State& state, pc::Machine& m, std::size_t bytes,
                       const std::string& name, Draw draw) {
  TimeInTurn(
      state, name, [&](std::uint64_t n) { draw(static_cast<std::uint8_t>(n)); }, "memset",
      MemsetFloor(bytes), [&] { m.screen().TakeDrawn(); });
}

}  // namespace bench_support
