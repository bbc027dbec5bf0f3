// The viewer's whole run on a headless machine, from registering its font to the key that ends
// it: a 240 x 240 picture file, files claiming 2147483647 x 2147483647 cells, and a sparse file
// of 100 GiB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "tests/support/scratch_directory.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

struct ScratchFile : testing_support::ScratchDirectory {
  explicit ScratchFile(const std::string& bytes) : ScratchDirectory("zedshow-bench") { Put("pic.zed", bytes); }
};

std::string PictureFile(const std::string& width, const std::string& height, std::size_t cells) {
  std::string f = "ZEDcells 256 colors picture, ver 2.3\r\n" + width + "\r\n" + height + "\r\n";
  for (std::size_t k = 0; k < cells; ++k) f += static_cast<char>((k * 7 + k / 240 * 13) % 256);
  return f;
}

// One run per iteration; a fresh machine each time, made outside the timing. `length`, when
// larger than the bytes, makes the file that long without writing the rest (a sparse file).
void ShowFile(benchmark::State& state, const std::string& bytes, std::uint64_t length = 0) {
  const ScratchFile file(bytes);
  if (length > bytes.size()) std::filesystem::resize_file(file.dir / "pic.zed", length);
  for (auto _ : state) {
    state.PauseTiming();
    pc::HeadlessHost host(pc::InputScript().Key(' '));
    auto machine = std::make_unique<pc::Machine>(host);
    machine->workingDirectory() = file.dir;
    machine->args() = {"PIC.ZED"};
    auto viewer = std::make_unique<zed::viewer::ViewerState>();
    state.ResumeTiming();
    const pc::RunResult r = pc::RunProgram(
        *machine, [&] { zed::viewer::RunViewer(*viewer, zed::viewer::LinkedStartupImages()); });
    benchmark::DoNotOptimize(r.exitCode);
    if (r.exitCode != 0 || viewer->UsedColors == 0) state.SkipWithError("the viewer did not show the file");
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_ShowPicture240(benchmark::State& state) { ShowFile(state, PictureFile("240", "240", 240 * 240)); }
BENCHMARK(BM_ShowPicture240)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The size lines claim 4.6e18 cells; the file holds `range(0)` of them.
void BM_ShowClaimedMaxSizes(benchmark::State& state) {
  ShowFile(state, PictureFile("2147483647", "2147483647", static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ShowClaimedMaxSizes)->Arg(0)->Arg(57600)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The worst case for the count: cells of one colour, so that any further byte might be a new one
// and every byte is read.
void BM_ShowClaimedMaxSizesOneColour(benchmark::State& state) {
  std::string f = "T\r\n2147483647\r\n2147483647\r\n";
  f.append(static_cast<std::size_t>(state.range(0)), '\x07');
  ShowFile(state, f);
}
BENCHMARK(BM_ShowClaimedMaxSizesOneColour)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// A sparse file of 100 GiB: the header, then a hole.
void BM_ShowSparse100GiB(benchmark::State& state) {
  ShowFile(state, "T\r\n2147483647\r\n2147483647\r\n\x07", 100ull << 30);
}
BENCHMARK(BM_ShowSparse100GiB)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
