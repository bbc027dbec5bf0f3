#pragma once
// Everything the user did, in the order it happened, waiting for the program to look.
//
// Keys, mouse motion and button changes share one queue so that the program sees them in the
// order the user made them: a key typed after a mouse move is read with the cursor already moved,
// and a click that came and went between two polls still shows up in one poll as "down".
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace pc {

struct InputEvent {
  enum class Kind : std::uint8_t {
    Key,         // a key with its DOS code: a character, or 0 followed by `scan`
    MouseMove,   // relative motion in driver units
    MouseTo,     // an absolute position in driver units (scripted input)
    PointAt,     // a finger or pen on the screen: x, y in screen pixels (see SetPointerScale)
    Buttons,     // the new state of both buttons: bit 0 left, bit 1 right
    CloseWindow, // the user closed the program's window
    HandedFile   // a file handed to the program from outside (dropped on it, opened with it)
  };
  Kind kind;
  std::uint8_t character = 0;  // Key: the character code, 0 for an extended key
  std::uint8_t scan = 0;       // Key: the scan code that follows a 0
  std::int32_t x = 0, y = 0;   // MouseMove: dx, dy; MouseTo, PointAt: the position
  std::uint8_t buttons = 0;    // Buttons
  std::string name;            // HandedFile: the file's name as the file system spells it (UTF-8)

  static InputEvent Char(std::uint8_t c) { return {Kind::Key, c, 0, 0, 0, 0, {}}; }
  static InputEvent Extended(std::uint8_t scan) { return {Kind::Key, 0, scan, 0, 0, 0, {}}; }
  static InputEvent Move(std::int32_t dx, std::int32_t dy) { return {Kind::MouseMove, 0, 0, dx, dy, 0, {}}; }
  static InputEvent MoveTo(std::int32_t x, std::int32_t y) { return {Kind::MouseTo, 0, 0, x, y, 0, {}}; }
  static InputEvent PointAt(std::int32_t x, std::int32_t y) { return {Kind::PointAt, 0, 0, x, y, 0, {}}; }
  static InputEvent ButtonState(std::uint8_t b) { return {Kind::Buttons, 0, 0, 0, 0, b, {}}; }
  static InputEvent Close() { return {Kind::CloseWindow, 0, 0, 0, 0, 0, {}}; }
  static InputEvent Handed(std::string utf8Name) {
    return {Kind::HandedFile, 0, 0, 0, 0, 0, std::move(utf8Name)};
  }

  bool IsMouse() const {
    return kind == Kind::MouseMove || kind == Kind::MouseTo || kind == Kind::PointAt ||
           kind == Kind::Buttons;
  }
};

class InputQueue {
 public:
  // Relative motion right behind other relative motion is merged: the program only ever sees
  // where the mouse is, so a burst of host motion events costs one poll, not hundreds.
  void Push(const InputEvent& e);
  // Appends without merging (scripted input, where every step must be seen by a poll).
  void PushDistinct(const InputEvent& e) { events_.push_back(e); }

  bool Empty() const { return events_.empty(); }
  const InputEvent& Front() const { return events_.front(); }
  void Pop() { events_.pop_front(); }
  std::size_t Size() const { return events_.size(); }
  // Whether an event of this kind waits anywhere in the queue.
  bool Holds(InputEvent::Kind kind) const {
    for (const InputEvent& e : events_)
      if (e.kind == kind) return true;
    return false;
  }

 private:
  std::deque<InputEvent> events_;
};

}  // namespace pc
