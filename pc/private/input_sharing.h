#pragma once
// How the one ordered queue of user input is shared out between the keyboard and the mouse
// driver.
//
// The rule: events leave the queue only from its head, so the program sees them in the order the
// user made them. A mouse poll applies at most one mouse event, so that every press and release is
// seen by some poll. A key is taken only from the head: a key read (which waits, while nobody polls
// the mouse) applies the mouse events ahead of the key on its way to it; a key check leaves them to
// the mouse polls, unless there was no mouse poll since the previous key check, and then applies
// them itself so that a program that never polls the mouse still gets its keys. A window close at
// the head goes to the close handler (without one the program ends with exit code 0) before
// anything behind it is looked at.
//
// A handed file (dropped on the window, opened from outside) that reaches the head is set aside,
// in order, until the program takes it (TakeHandedFile); the check that set it aside reports
// nothing else that time (no mouse event applied, no key at the head), so a program that looks
// for handed files at every turn of its loop takes the file before whatever came behind it. A
// program busy elsewhere meanwhile (a name being typed) still gets the keys and the mouse behind
// it: a file never holds up the input, and none is lost.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "pc/host.h"
#include "pc/input_queue.h"

namespace pc {

class MouseState;

class InputSharing {
 public:
  InputSharing(Host& host, InputQueue& queue, MouseState& mouse)
      : host_(host), queue_(queue), mouse_(mouse) {}

  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

  // The mouse driver's state poll.
  void PollMouse();
  // Whether a key waits at the head, without waiting and without taking it.
  bool KeyAtHead();
  // Waits for a key and takes it.
  InputEvent TakeKey();
  // For work that asks for no input: whatever the host has (taken without waiting, even behind
  // input not yet looked at), a close at the head handled; whether a key or a close now waits.
  bool Glance();
  // The next handed file's name (UTF-8), taken; nothing when none waits. Asks the host for
  // nothing and waits for nothing.
  std::optional<std::string> TakeHandedFile();
  // Waits until a key or a handed file comes, applying the mouse events before it; takes
  // neither. True for a handed file.
  bool WaitForKeyOrHandedFile();

 private:
  // Asks the host for input when none is queued (waiting as `wait` allows).
  void Poll(InputWait wait);
  void HandleCloseAtHead();
  // Moves handed files at the head to the files set aside; whether there was one.
  bool SetAsideHandedFiles();

  Host& host_;
  InputQueue& queue_;
  MouseState& mouse_;
  std::function<void()> closeHandler_;
  bool mousePolledSinceKeyCheck_ = false;
  std::deque<std::string> handed_;  // set aside, not yet taken
  bool handedNotYetSeen_ = false;   // set aside since the program last took one or checked keys
};

}  // namespace pc
