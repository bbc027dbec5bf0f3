/*
 * Redraws one line in place; the length of the text last drawn decides how many blanks cover it
 * and whether there is anything to wipe.
 */
#include "zedconv/progress_line.h"

#include <string>
#include <utility>

namespace zed::conv {
// `clock_` is declared before `start_`, so it is already set when `start_` calls it.
ProgressLine::ProgressLine(std::ostream& err, bool shown, int total, Clock clock)
    : err_(err),
      shown_(shown && total > 1),
      total_(total),
      clock_(std::move(clock)),
      start_(clock_()) {}

// Every terminal knows a carriage return; blanks wipe out what a shorter line leaves over.
void ProgressLine::Update(int done) {
  if (!shown_ || done >= total_ || clock_() - start_ < kDelay) return;
  const std::string text =
      "zedconv: " + std::to_string(done) + " of " + std::to_string(total_) + " files";
  err_ << '\r' << text
       << std::string(shownLength_ > text.size() ? shownLength_ - text.size() : 0, ' ')
       << std::flush;
  // Blanks are not counted: what they covered is already gone.
  shownLength_ = text.size();
}

void ProgressLine::Clear() {
  if (shownLength_ == 0) return;
  err_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
  shownLength_ = 0;
}

}  // namespace zed::conv
