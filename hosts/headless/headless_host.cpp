/*
 * Plays a prepared list of input events to a program and records what the program does in return,
 * without a window, sound or real time. The script builders append events; CollectInput hands over
 * one when the program polls with an empty queue, after comparing the screen with shown_, the copy
 * of what a window would display. That comparison runs only between EnterGraphics, which supplies
 * the screen, and LeaveGraphics. Tones are timed on clockMs_, which only Sleep advances.
 */
#include "hosts/headless/headless_host.h"

#include <cstring>

#include "pc/machine.h"

namespace pc {

InputScript& InputScript::MoveTo(int x, int y) {
  steps_.push_back(InputEvent::MoveTo(x, y));
  return *this;
}
InputScript& InputScript::PointAt(int x, int y) {
  steps_.push_back(InputEvent::PointAt(x, y));
  return *this;
}
InputScript& InputScript::MoveBy(int dx, int dy) {
  steps_.push_back(InputEvent::Move(dx, dy));
  return *this;
}
InputScript& InputScript::Buttons(std::uint8_t mask) {
  // Bits above the two buttons are dropped, and the state is remembered because Press and Release
  // work out their mask from it.
  buttons_ = mask & 3u;
  steps_.push_back(InputEvent::ButtonState(buttons_));
  return *this;
}
InputScript& InputScript::Press(std::uint8_t mask) { return Buttons(buttons_ | mask); }
InputScript& InputScript::Release(std::uint8_t mask) {
  return Buttons(static_cast<std::uint8_t>(buttons_ & ~mask));
}
// Buttons already down stay down: with 2 held, Click(1) sends the states 3 and then 2.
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
InputScript& InputScript::HandFile(std::string utf8Name) {
  steps_.push_back(InputEvent::Handed(std::move(utf8Name)));
  return *this;
}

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
    case InputEvent::Kind::PointAt:
      what = "point at " + std::to_string(e.x) + "," + std::to_string(e.y);
      break;
    case InputEvent::Kind::Buttons:
      what = "buttons " + std::to_string(e.buttons);
      break;
    case InputEvent::Kind::CloseWindow:
      what = "close window";
      break;
    case InputEvent::Kind::HandedFile:
      what = "hand file " + e.name;
      break;
  }
  return "step " + std::to_string(i + 1) + " (" + what + ")";
}

HeadlessHost::HeadlessHost(InputScript script, bool canDisplay)
    : script_(std::move(script)), canDisplay_(canDisplay) {}

// Takes the pixels as they stand as already shown, so whatever was drawn before this call needs no
// mark.
bool HeadlessHost::EnterGraphics(Screen& screen, std::string_view title) {
  if (!canDisplay_) return false;
  inGraphics_ = true;
  screen_ = &screen;
  shown_.assign(screen.Data(), screen.Data() + kScreenWidth * kScreenHeight);
  screen.TakeUncheckedArea();
  // Read after the copy and the take above, so that accesses they make are not mistaken for
  // drawing by the program.
  writesChecked_ = screen.writeAccesses();
  ++graphicsEntered_;
  title_ = std::string(title);
  return true;
}

void HeadlessHost::LeaveGraphics() {
  inGraphics_ = false;
  screen_ = nullptr;
}

namespace {

std::string DescribeMarked(const PixelRect& r) {
  if (r.Empty()) return "nothing was marked";
  return "the marked area is (" + std::to_string(r.x1) + "," + std::to_string(r.y1) + ")-(" +
         std::to_string(r.x2) + "," + std::to_string(r.y2) + ")";
}

}  // namespace

// Brings shown_ up to date inside the marked area and throws at the first pixel found to differ
// outside it.
void HeadlessHost::CheckShownScreen() {
  if (!screenCheck_ || screen_ == nullptr) return;
  if (screen_->writeAccesses() == writesChecked_) return;  // nothing can have changed
  const PixelRect marked = screen_->TakeUncheckedArea();
  const Screen& screen = *screen_;  // read only: reading must not count as writing
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* now = screen.Row(y);
    std::uint8_t* was = shown_.data() + static_cast<std::size_t>(y) * kScreenWidth;
    // For a mark over columns 10 to 20 the spans are 0 to 9 and 21 to the right edge; in an
    // unmarked row the second span starts past the edge and is skipped as empty.
    const bool markedRow = !marked.Empty() && y >= marked.y1 && y <= marked.y2;
    // The unmarked parts of the row: all of it, or what lies left and right of the mark.
    const int spans[2][2] = {{0, markedRow ? marked.x1 - 1 : kScreenWidth - 1},
                             {markedRow ? marked.x2 + 1 : kScreenWidth, kScreenWidth - 1}};
    for (const auto& span : spans) {
      const int x1 = span[0], x2 = span[1];
      if (x1 > x2 || std::memcmp(now + x1, was + x1, static_cast<std::size_t>(x2 - x1 + 1)) == 0)
        continue;
      // memcmp found a difference within this span, so the search stops at x2 at the latest.
      int x = x1;
      while (now[x] == was[x]) ++x;
      const std::string when =
          next_ == 0 ? std::string("before the first script step")
                     : "after " + script_.Describe(next_ - 1);
      throw UnmarkedDrawing("pixel (" + std::to_string(x) + "," + std::to_string(y) +
                            ") changed from " + std::to_string(was[x]) + " to " +
                            std::to_string(now[x]) + " outside the area marked as drawn (" +
                            DescribeMarked(marked) + "), " + when);
    }
    // The rest of the row has just been found equal, so copying the marked columns makes the whole
    // row match the screen.
    if (markedRow)
      std::memcpy(was + marked.x1, now + marked.x1,
                  static_cast<std::size_t>(marked.x2 - marked.x1 + 1));
  }
  writesChecked_ = screen_->writeAccesses();
}

// Checks the screen before handing over a step, so that drawing done in answer to one step is not
// blamed on the next.
void HeadlessHost::CollectInput(InputQueue& input, InputWait wait) {
  CheckShownScreen();
  if (!input.Empty()) return;
  if (next_ < script_.steps().size()) {
    // One step at a time: the program has looked at everything before it.
    input.PushDistinct(script_.steps()[next_++]);
    idlePolls_ = 0;
    return;
  }
  // With the script used up, a Long wait could never end and stops the run at once; Brief polls
  // are counted from the last step, and the 64th stops it.
  if (wait == InputWait::Long) Exhausted("a key");
  if (wait == InputWait::Brief && ++idlePolls_ >= kIdlePollLimit) Exhausted("input");
}

void HeadlessHost::Exhausted(const char* waitingFor) const {
  const std::size_t n = script_.steps().size();
  std::string where = n == 0 ? std::string("an empty script")
                             : "after " + script_.Describe(n - 1) + " of " + std::to_string(n);
  throw InputExhausted("input script used up " + where + " while the program waits for " +
                       waitingFor);
}

void HeadlessHost::StartTone(unsigned hz) {
  // A tone still sounding is ended and logged first. Starting 440 at clock 100 and stopping after
  // Sleep(50) logs 440 for 50 ms.
  StopTone();
  toneOn_ = true;
  toneHz_ = hz;
  toneStart_ = clockMs_;
}

void HeadlessHost::StopTone() {
  if (!toneOn_) return;
  toneOn_ = false;
  tones_.push_back({toneHz_, static_cast<unsigned>(clockMs_ - toneStart_)});
}

void HeadlessHost::Sleep(unsigned ms, InputQueue&) { clockMs_ += ms; }

bool HeadlessHost::WriteConsole(std::string_view utf8) {
  console_ += utf8;
  return consoleWrites_;
}

void HeadlessHost::OfferClipboard(std::string_view file, std::string_view text) {
  // RequestClipboard gives back this file form; the text is kept apart in offeredText_.
  clipboard_ = ClipboardContent{ClipboardContent::Form::File, std::string(file)};
  offeredText_ = std::string(text);
}

std::optional<ClipboardContent> HeadlessHost::RequestClipboard() {
  ++clipboardRequests_;
  return clipboard_;
}

bool HeadlessHost::KeepFiles() {
  ++keepRequests_;
  return keepsFiles_;
}

}  // namespace pc
