/*
 * Runs a program without a window or real time: input comes from a prepared script, while console
 * text and tones are recorded. InputScript's calls append events and return the script, so they
 * chain. CollectInput hands these out one by one as the program polls, and once they are used up a
 * waiting program is ended by an exception. Time is a counter that Sleep moves on, and tone
 * lengths are measured by it.
 */
#include "headless_host.h"

#include "machine.h"

namespace pc {

InputScript& InputScript::MoveTo(int x, int y) {
  steps_.push_back(InputEvent::MoveTo(x, y));
  return *this;
}
InputScript& InputScript::MoveBy(int dx, int dy) {
  steps_.push_back(InputEvent::Move(dx, dy));
  return *this;
}
InputScript& InputScript::Buttons(std::uint8_t mask) {
  // Keeps the two low bits, one for each button. The event carries the whole state, not the
  // change, so Press and Release work it out from buttons_.
  buttons_ = mask & 3u;
  steps_.push_back(InputEvent::ButtonState(buttons_));
  return *this;
}
InputScript& InputScript::Press(std::uint8_t mask) { return Buttons(buttons_ | mask); }
InputScript& InputScript::Release(std::uint8_t mask) {
  return Buttons(static_cast<std::uint8_t>(buttons_ & ~mask));
}
// With no button held, Click(1) appends two events, state 1 and then state 0. A button already
// held ends up released.
InputScript& InputScript::Click(std::uint8_t mask) { return Press(mask).Release(mask); }
InputScript& InputScript::Key(char c) {
  steps_.push_back(InputEvent::Char(static_cast<std::uint8_t>(c)));
  return *this;
}
InputScript& InputScript::Extended(std::uint8_t scan) {
  steps_.push_back(InputEvent::Extended(scan));
  return *this;
}
InputScript& InputScript::Type(std::string_view text) {
  for (char c : text) Key(c);
  return *this;
}
InputScript& InputScript::CloseWindow() {
  steps_.push_back(InputEvent::Close());
  return *this;
}

// `i` counts from 0 but the text counts from 1: index 2 holding character 27 reads "step 3 (key
// 27)".
std::string InputScript::Describe(std::size_t i) const {
  if (i >= steps_.size()) return "the end of the script";
  const InputEvent& e = steps_[i];
  std::string what;
  switch (e.kind) {
    case InputEvent::Kind::Key:
      what = e.character != 0 ? "key " + std::to_string(e.character)
                              : "extended key " + std::to_string(e.scan);
      break;
    case InputEvent::Kind::MouseMove:
      what = "move by " + std::to_string(e.x) + "," + std::to_string(e.y);
      break;
    case InputEvent::Kind::MouseTo:
      what = "move to " + std::to_string(e.x) + "," + std::to_string(e.y);
      break;
    case InputEvent::Kind::Buttons:
      what = "buttons " + std::to_string(e.buttons);
      break;
    case InputEvent::Kind::CloseWindow:
      what = "close window";
      break;
  }
  return "step " + std::to_string(i + 1) + " (" + what + ")";
}

HeadlessHost::HeadlessHost(InputScript script, bool canDisplay)
    : script_(std::move(script)), canDisplay_(canDisplay) {}

bool HeadlessHost::EnterGraphics(Screen&, std::string_view title) {
  if (!canDisplay_) return false;
  inGraphics_ = true;
  ++graphicsEntered_;
  title_ = std::string(title);
  return true;
}

void HeadlessHost::LeaveGraphics() { inGraphics_ = false; }

void HeadlessHost::CollectInput(InputQueue& input, InputWait wait) {
  // Nothing is added until the queue is drained, which keeps the script in step with the program.
  if (!input.Empty()) return;
  if (next_ < script_.steps().size()) {
    // One step at a time: the program has looked at everything before it.
    input.PushDistinct(script_.steps()[next_++]);
    // Only brief polls after the last step count towards the limit.
    idlePolls_ = 0;
    return;
  }
  // No key can come any more, so a long wait would never end. Brief polls may belong to a program
  // still busy with other work, so they are allowed until their count reaches idlePollLimit_.
  if (wait == InputWait::Long) Exhausted("a key");
  if (wait == InputWait::Brief && ++idlePolls_ >= idlePollLimit_) Exhausted("input");
}

void HeadlessHost::Exhausted(const char* waitingFor) const {
  const std::size_t n = script_.steps().size();
  // The empty script is handled apart because n - 1 would wrap around for an unsigned 0.
  std::string where = n == 0 ? std::string("an empty script")
                             : "after " + script_.Describe(n - 1) + " of " + std::to_string(n);
  throw InputExhausted("input script used up " + where + " while the program waits for " +
                       waitingFor);
}

void HeadlessHost::StartTone(unsigned hz) {
  // Ends a tone still sounding, so that it is recorded with its own pitch and length.
  StopTone();
  toneOn_ = true;
  toneHz_ = hz;
  toneStart_ = clockMs_;
}

void HeadlessHost::StopTone() {
  // Stopping twice records nothing more, so callers may stop without knowing whether a tone is on.
  if (!toneOn_) return;
  toneOn_ = false;
  tones_.push_back({toneHz_, static_cast<unsigned>(clockMs_ - toneStart_)});
}

// Returns at once. StartTone(440), Sleep(200), StopTone() records 440 Hz for 200 ms.
void HeadlessHost::Sleep(unsigned ms, InputQueue&) { clockMs_ += ms; }

void HeadlessHost::WriteConsole(std::string_view utf8) { console_ += utf8; }

}  // namespace pc
