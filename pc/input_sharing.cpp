/*
 * Shares one ordered queue between the readers of keys, mouse and handed files, which act on the
 * event at its head. Poll asks the host for more only when the queue is empty; mouse events then
 * go to mouse_, file names to handed_, and a close runs the handler or halts. Two flags carry over
 * between calls: whether the mouse was polled since the last key check, and whether a file set
 * aside is still to be noticed.
 */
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

bool InputSharing::SetAsideHandedFiles() {
  bool any = false;
  while (!queue_.Empty() && queue_.Front().kind == InputEvent::Kind::HandedFile) {
    handed_.push_back(queue_.Front().name);
    queue_.Pop();
    any = true;
  }
  if (any) {
    handedNotYetSeen_ = true;
    HandleCloseAtHead();  // what came behind the files may be a close
  }
  return any;
}

std::optional<std::string> InputSharing::TakeHandedFile() {
  SetAsideHandedFiles();
  if (handed_.empty()) return std::nullopt;
  std::string name = std::move(handed_.front());
  handed_.pop_front();
  handedNotYetSeen_ = false;
  return name;
}

bool InputSharing::WaitForKeyOrHandedFile() {
  for (;;) {
    if (!handed_.empty()) return true;
    Poll(InputWait::Long);
    if (SetAsideHandedFiles()) return true;
    if (queue_.Empty()) continue;
    if (queue_.Front().kind == InputEvent::Kind::Key) return false;
    mouse_.Apply(queue_.Front());
    queue_.Pop();
  }
}

void InputSharing::PollMouse() {
  Poll(InputWait::Brief);
  mousePolledSinceKeyCheck_ = true;
  if (SetAsideHandedFiles()) return;
  if (!queue_.Empty() && queue_.Front().IsMouse()) {
    mouse_.Apply(queue_.Front());
    queue_.Pop();
  }
}

bool InputSharing::Glance() {
  host_.CollectInput(queue_, InputWait::None);
  HandleCloseAtHead();
  // Searches the whole queue, so a key behind mouse motion counts too.
  return queue_.Holds(InputEvent::Kind::Key) || queue_.Holds(InputEvent::Kind::CloseWindow);
}

bool InputSharing::KeyAtHead() {
  // A file just set aside comes before anything behind it: the program may look for it first,
  // before the host is asked for more.
  if (handedNotYetSeen_) {
    handedNotYetSeen_ = false;
    mousePolledSinceKeyCheck_ = false;
    return false;
  }
  Poll(InputWait::Brief);
  // A program that polls only the keyboard would never get past mouse events at the head, so they
  // are applied here; one that also calls PollMouse gets them there, one per call.
  if (!mousePolledSinceKeyCheck_) {
    while (!queue_.Empty() && queue_.Front().IsMouse()) {
      mouse_.Apply(queue_.Front());
      queue_.Pop();
    }
    HandleCloseAtHead();
  }
  mousePolledSinceKeyCheck_ = false;
  if (SetAsideHandedFiles()) {
    // This false already lets the program look for the file, so the next call need not give
    // another.
    handedNotYetSeen_ = false;
    return false;
  }
  return !queue_.Empty() && queue_.Front().kind == InputEvent::Kind::Key;
}

InputEvent InputSharing::TakeKey() {
  for (;;) {
    Poll(InputWait::Long);
    if (queue_.Empty()) continue;
    if (SetAsideHandedFiles()) continue;
    const InputEvent e = queue_.Front();
    queue_.Pop();
    if (e.kind == InputEvent::Kind::Key) return e;
    // Closes and files were dealt with above, so only mouse events get here.
    mouse_.Apply(e);
  }
}

}  // namespace pc
