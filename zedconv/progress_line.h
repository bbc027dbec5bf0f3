#pragma once
// The line a long run of many files keeps up to date on a terminal: how far it has got. It
// appears only once the run has lasted a while, is written over in place, and is taken away
// before any other line and at the end, so that what stays on the screen is the messages alone.
#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>

namespace zed::conv {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // How long a run goes on before its progress is shown.
  static constexpr std::chrono::milliseconds kDelay{500};

  // `shown`: whether `err` is a terminal the line may be drawn on.
  ProgressLine(
      std::ostream& err, bool shown, int total,
      Clock clock = [] { return std::chrono::steady_clock::now(); });
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` of the files are through.
  void Update(int done);
  // Takes the line away, if it is there.
  void Clear();
  bool OnScreen() const { return shownLength_ > 0; }

 private:
  std::ostream& err_;
  const bool shown_;
  const int total_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::size_t shownLength_ = 0;  // of the line on the screen; 0: none is
};

}  // namespace zed::conv
