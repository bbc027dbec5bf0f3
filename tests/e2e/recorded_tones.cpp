/*
 * Recovers pitch and length from raw recorded samples, splitting them at silences and counting
 * sign changes. DiskAudio gives the environment to start a program with; once it has ended,
 * TonesIn reads the file and WithoutDiskAudioLines strips the driver's messages from its standard
 * error.
 */
#include "tests/e2e/recorded_tones.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {
namespace {

constexpr int kRate = 44100;
// A pause shorter than this inside a tone is no pause: the square wave is never 0.
constexpr std::size_t kGapSamples = kRate / 100;

}  // namespace

std::vector<std::pair<std::string, std::string>> DiskAudio(const std::filesystem::path& file) {
  return {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file.string()}};
}

std::vector<RecordedTone> TonesIn(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An odd last byte is dropped.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Low byte first; the unsigned casts keep a negative char from sign-extending over the high
    // byte.
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
  }
  std::vector<RecordedTone> tones;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    // A tone: from here to the first silence of kGapSamples, counting its sign changes.
    const std::size_t start = i;
    // `end` stays on the last non-zero sample, so the closing silence adds nothing to the length,
    // while a zero run under 441 samples inside the tone does count.
    std::size_t end = i, changes = 0, zeros = 0;
    for (; i < samples.size() && zeros < kGapSamples; ++i) {
      if (samples[i] == 0) {
        ++zeros;
        continue;
      }
      if (samples[end] != 0 && (samples[i] < 0) != (samples[end] < 0)) ++changes;
      zeros = 0;
      end = i;
    }
    const double seconds = static_cast<double>(end - start + 1) / kRate;
    // Two sign changes make one cycle: 799 changes in 0.2 s give 1997.5 Hz, rounded to 2000.
    const int hz = static_cast<int>(std::lround(changes / 2.0 / seconds / 10)) * 10;
    tones.push_back({hz, static_cast<int>(std::lround(seconds * 1000))});
  }
  return tones;
}

std::string WithoutDiskAudioLines(const std::string& errors) {
  std::istringstream in(errors);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("CRITICAL: You are using the SDL disk i/o audio driver") ||
        line.starts_with("CRITICAL:  Writing to file")) {
      continue;
    }
    // getline removed the newline; a last line without one gains it here.
    kept += line + "\n";
  }
  return kept;
}

std::string Describe(const std::vector<RecordedTone>& tones) {
  if (tones.empty()) return "no tone";
  std::string text;
  for (const RecordedTone& t : tones) {
    if (!text.empty()) text += ", ";
    text += std::to_string(t.hz) + " Hz for " + std::to_string(t.ms) + " ms";
  }
  return text;
}

}  // namespace e2e
