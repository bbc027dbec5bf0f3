/*
 * Limits glances at the input by a deadline: 50 ms after construction, then 10 ms from each
 * glance.
 */
#include "pc/input_watch.h"

#include "pc/machine.h"
#include "pc/private/input_sharing.h"

namespace pc {

InputWatch::InputWatch() : next_(std::chrono::steady_clock::now() + kQuiet) {}

bool InputWatch::Arrived() {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return false;
  next_ = now + kInterval;
  return Current().sharing().Glance();
}

}  // namespace pc
