// Runs a fuzz target without libFuzzer, so that the ordinary builds (g++, and the sanitizer
// build) exercise every target briefly in `make test`: each file of the given directories (the
// seed corpus, or inputs a fuzzing run kept), then mutations of them drawn from a fixed seed.
// A failing input aborts the run like a finding of the fuzzer.
//
// Usage: fuzz_TARGET [--mutations N] DIR_OR_FILE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxInput = 256 * 1024;

Bytes ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

// A few edits of the kinds that matter to these readers: bytes changed (often to digits, CR, LF,
// SUB or a blank), inserted, erased, or a run repeated.
Bytes Mutate(Bytes b, std::mt19937& rng) {
  static constexpr std::uint8_t kInteresting[] = {'0', '1', '9', '$', '-', '+', ' ', 13, 10, 26, 0, 255};
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  const int edits = 1 + static_cast<int>(pick(3));
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = pick(b.size());
    const std::uint8_t value = pick(1) ? kInteresting[pick(std::size(kInteresting) - 1)]
                                       : static_cast<std::uint8_t>(pick(255));
    switch (pick(3)) {
      case 0:
        if (at < b.size()) b[at] = value;
        break;
      case 1:
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), value);
        break;
      case 2:
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + 1 + pick(16))));
        break;
      default: {
        const std::size_t len = std::min(b.size() - at, pick(32));
        const Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + len));
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
      }
    }
  }
  // Room past the largest seed (a line just over the readers' 64 KiB bound, 300 x 400 cells).
  if (b.size() > kMaxInput) b.resize(kMaxInput);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 200;
  std::vector<Bytes> inputs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) inputs.push_back(ReadFile(e.path()));
    } else {
      inputs.push_back(ReadFile(p));
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 2;
  }
  for (const Bytes& input : inputs) Run(input);
  std::mt19937 rng(20261221);
  for (long i = 0; i < mutations; ++i) Run(Mutate(inputs[rng() % inputs.size()], rng));
  std::printf("%zu inputs and %ld mutations passed\n", inputs.size(), mutations);
  return 0;
}
