#include "pc/private/input_sharing.h"

#include "pc/machine.h"
#include "pc/private/mouse_state.h"

namespace pc {

void InputSharing::Poll(InputWait wait) {
  if (queue_.Empty()) host_.CollectInput(queue_, wait);
  HandleCloseAtHead();
}

void InputSharing::HandleCloseAtHead() {
  while (!queue_.Empty() && queue_.Front().kind == InputEvent::Kind::CloseWindow) {
    queue_.Pop();
    if (closeHandler_) {
      closeHandler_();
    } else {
      Halt(0);
    }
  }
}

void InputSharing::PollMouse() {
  Poll(InputWait::Brief);
  if (!queue_.Empty() && queue_.Front().IsMouse()) {
    mouse_.Apply(queue_.Front());
    queue_.Pop();
  }
  mousePolledSinceKeyCheck_ = true;
}

bool InputSharing::Glance() {
  host_.CollectInput(queue_, InputWait::None);
  HandleCloseAtHead();
  return queue_.Holds(InputEvent::Kind::Key) || queue_.Holds(InputEvent::Kind::CloseWindow);
}

bool InputSharing::KeyAtHead() {
  Poll(InputWait::Brief);
  if (!mousePolledSinceKeyCheck_) {
    while (!queue_.Empty() && queue_.Front().IsMouse()) {
      mouse_.Apply(queue_.Front());
      queue_.Pop();
    }
    HandleCloseAtHead();
  }
  mousePolledSinceKeyCheck_ = false;
  return !queue_.Empty() && queue_.Front().kind == InputEvent::Kind::Key;
}

InputEvent InputSharing::TakeKey() {
  for (;;) {
    Poll(InputWait::Long);
    if (queue_.Empty()) continue;
    const InputEvent e = queue_.Front();
    queue_.Pop();
    if (e.kind == InputEvent::Kind::Key) return e;
    mouse_.Apply(e);
  }
}

}  // namespace pc
