/*
 * Appends events at the tail, where motions (3, 1) and (2, -4) become one of (5, -3).
 */
#include "pc/input_queue.h"

namespace pc {

void InputQueue::Push(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::MouseMove && !events_.empty() &&
      events_.back().kind == InputEvent::Kind::MouseMove) {
    events_.back().x += e.x;
    events_.back().y += e.y;
    return;
  }
  events_.push_back(e);
}

}  // namespace pc
