#include "zedconv/progress_line.h"

#include <string>
#include <utility>

namespace zed::conv {
namespace {

// Back to the start of the line, then the line cleared to its end.
constexpr const char* kEraseLine = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown, int total, Clock clock)
    : err_(err), shown_(shown && total > 1), total_(total), clock_(std::move(clock)), start_(clock_()) {}

void ProgressLine::Update(int done) {
  if (!shown_ || done >= total_ || clock_() - start_ < kDelay) return;
  err_ << kEraseLine << "zedconv: " << done << " of " << total_ << " files" << std::flush;
  onScreen_ = true;
}

void ProgressLine::Clear() {
  if (!onScreen_) return;
  err_ << kEraseLine << std::flush;
  onScreen_ = false;
}

}  // namespace zed::conv
