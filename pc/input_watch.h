#pragma once
// Long work that asks for no input — the viewer counting the colours of a huge file — keeps the
// program answering with an InputWatch: a key, a closed window or a stop signal is seen within a
// few tens of milliseconds, as at any input call.
#include <chrono>

namespace pc {

class InputWatch {
 public:
  // Work that ends within kQuiet of this never asks the host at all, and so runs exactly as it
  // would without the watch (a scripted key stays where the script put it).
  static constexpr std::chrono::milliseconds kQuiet{50};
  // After that the host is asked at most this often.
  static constexpr std::chrono::milliseconds kInterval{10};

  InputWatch();

  // Cheap enough to call every few KiB of work. When it asks the host (without waiting), a
  // closed window at the head of the input ends the program as at any input call (through the
  // close handler). True when a key or a closed window waits: the work should stop. Nothing is
  // taken from the input.
  bool Arrived();

 private:
  std::chrono::steady_clock::time_point next_;
};

}  // namespace pc
