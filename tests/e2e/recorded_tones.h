#pragma once
// The tones a program in a real window sounded, heard through SDL's disk audio driver: with
// SDL_AUDIODRIVER=disk the sound device's samples go to a file instead of a sound card, in real
// time, the silence between tones included. The host plays 16-bit mono samples at 44100 Hz, a
// square wave for each tone.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct RecordedTone {
  int hz = 0;  // to the nearest 10 Hz
  int ms = 0;  // how long it sounded, to the device's buffer (about 12 ms)
};

// The environment that sends a program's sound to `file`.
std::vector<std::pair<std::string, std::string>> DiskAudio(const std::filesystem::path& file);

// The tones in such a file, in order; the file is complete once the program has ended.
std::vector<RecordedTone> TonesIn(const std::filesystem::path& file);

// A program's standard error without the lines SDL writes there when its disk driver opens.
std::string WithoutDiskAudioLines(const std::string& errors);

// "2000 Hz for 200 ms, 500 Hz for 300 ms", for failure messages.
std::string Describe(const std::vector<RecordedTone>& tones);

}  // namespace e2e
