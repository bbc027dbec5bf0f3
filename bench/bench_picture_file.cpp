// Writing and reading a 240 x 240 picture file through the DOS file services, and the safe
// replacement (temporary, flush to disk, rename) every picture write of the programs goes through.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "dos/safe_write.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
#include "tests/support/scratch_directory.h"

namespace {

struct Fixture {
  Fixture() {
    for (int x = 1; x <= 240; ++x)
      for (int y = 1; y <= 240; ++y) grid[x][y] = static_cast<std::uint8_t>(x * 3 + y * 7);
  }
  bool Write(std::string_view name = "PIC.ZED") {
    pc::DosFile file;
    if (!file.Create(dir, name)) return false;
    zed::picture::DosFileSink sink(file);
    zed::picture::WritePictureFile(sink, grid, 240, 240);
    return file.Close();
  }
  const testing_support::ScratchDirectory scratch{"zed-bench"};
  const std::filesystem::path& dir = scratch.dir;
  zed::picture::CellGrid grid{};
};

void BM_WritePictureFile(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    if (!f.Write()) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WritePictureFile)->Unit(benchmark::kMicrosecond);

// Save As under a new name: no old content for the file system to drop first. The file is
// removed again inside the timing.
void BM_WriteNewPictureFile(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    if (!f.Write("NEW.ZED")) state.SkipWithError("write failed");
    std::filesystem::remove(f.dir / "NEW.ZED");
  }
}
BENCHMARK(BM_WriteNewPictureFile)->Unit(benchmark::kMicrosecond);

// The format alone, into memory.
void BM_WritePictureToMemory(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    zed::picture::MemorySink sink;
    zed::picture::WritePictureFile(sink, f.grid, 240, 240);
    benchmark::DoNotOptimize(sink.bytes().data());
  }
}
BENCHMARK(BM_WritePictureToMemory)->Unit(benchmark::kMicrosecond);

void BM_ReadPictureFile(benchmark::State& state) {
  Fixture f;
  if (!f.Write()) state.SkipWithError("write failed");
  zed::picture::CellGrid back{};
  for (auto _ : state) {
    pc::DosFile file;
    if (!file.OpenForReading(f.dir, "PIC.ZED")) state.SkipWithError("open failed");
    zed::picture::DosFileSource source(file);
    const zed::picture::PictureHeader header = zed::picture::ReadPictureHeader(source);
    benchmark::DoNotOptimize(zed::picture::ReadPictureCells(source, header.width, header.height, back));
    file.Close();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadPictureFile)->Unit(benchmark::kMicrosecond);

// Dominated by the flush to the disk, which depends on the file system far more than on us.
void BM_ReplacePictureFile(benchmark::State& state) {
  Fixture f;
  const auto write = [&](pc::DosFile& file) {
    zed::picture::DosFileSink sink(file);
    zed::picture::WritePictureFile(sink, f.grid, 240, 240);
  };
  for (auto _ : state) {
    if (!pc::ReplaceFile(f.dir, "PIC.ZED", write)) state.SkipWithError("replace failed");
  }
}
BENCHMARK(BM_ReplacePictureFile)->Unit(benchmark::kMicrosecond);

}  // namespace
