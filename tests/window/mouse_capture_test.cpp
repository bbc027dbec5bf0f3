#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/window/mouse_capture.h"

namespace {

using namespace pc;

// The events the program would see, as "b<mask>" and "m<dx>,<dy>".
std::vector<std::string> Drain(InputQueue& q) {
  std::vector<std::string> out;
  for (; !q.Empty(); q.Pop()) {
    const InputEvent& e = q.Front();
    // Appending to a named string (rather than "b" + ...) keeps GCC 12's -Wrestrict quiet.
    std::string seen;
    if (e.kind == InputEvent::Kind::Buttons) seen.append("b").append(std::to_string(e.buttons));
    if (e.kind == InputEvent::Kind::MouseMove)
      seen.append("m").append(std::to_string(e.x)).append(",").append(std::to_string(e.y));
    if (!seen.empty()) out.push_back(seen);
  }
  return out;
}

using Seen = std::vector<std::string>;
constexpr int kLeft = 0, kRight = 1;

// The capture of a program that reset the mouse driver before its window had the focus.
MouseCapture ProgramWithMouse() {
  MouseCapture m;
  m.ProgramUsesMouse(0);
  return m;
}

TEST(MouseCapture, FocusTakesTheMouseAndEveryPressAndReleaseIsPassedOnInOrder) {
  MouseCapture m = ProgramWithMouse();
  InputQueue q;
  m.Motion(5, 5, 1, q);  // before focus the pointer is the desktop's
  EXPECT_FALSE(m.captured());
  m.FocusGained(1000);
  EXPECT_TRUE(m.captured());
  m.Motion(3, -2, 1, q);
  m.ButtonDown(kLeft, 2000, q);
  m.ButtonDown(kRight, 2001, q);
  m.ButtonUp(kLeft, q);
  m.ButtonUp(kRight, q);
  m.ButtonDown(kLeft, 2002, q);
  m.ButtonUp(kLeft, q);
  EXPECT_EQ(Drain(q), (Seen{"m3,-2", "b1", "b3", "b2", "b0", "b1", "b0"}));
}

TEST(MouseCapture, AClickThatCapturesIsNotPassedOnNeitherPressNorRelease) {
  MouseCapture m = ProgramWithMouse();
  InputQueue q;
  m.ButtonDown(kRight, 100, q);  // into a window that does not have the mouse
  EXPECT_TRUE(m.captured());
  m.Motion(4, 0, 1, q);          // dragged while held: motion is the program's now
  m.ButtonUp(kRight, q);
  m.ButtonDown(kLeft, 200, q);
  m.ButtonUp(kLeft, q);
  EXPECT_EQ(Drain(q), (Seen{"m4,0", "b1", "b0"}));
}

TEST(MouseCapture, ThePressThatGaveTheFocusIsSwallowedButALaterOneIsNot) {
  MouseCapture m = ProgramWithMouse();
  InputQueue q;
  m.FocusGained(1000);
  m.ButtonDown(kLeft, 1000 + MouseCapture::kFocusClickMs, q);
  m.ButtonUp(kLeft, q);
  EXPECT_EQ(Drain(q), Seen{});
  m.FocusLost(q);
  m.FocusGained(5000);
  m.ButtonDown(kLeft, 5000 + MouseCapture::kFocusClickMs + 1, q);
  m.ButtonUp(kLeft, q);
  EXPECT_EQ(Drain(q), (Seen{"b1", "b0"}));
}

TEST(MouseCapture, GivingTheMouseBackLetsGoOfHeldButtonsAndIgnoresItUntilAClick) {
  struct Case {
    const char* how;
    void (*release)(MouseCapture&, InputQueue&);
  };
  const Case cases[] = {
      {"Ctrl+F10", [](MouseCapture& m, InputQueue& q) { m.ReleaseKey(q); }},
      {"focus lost", [](MouseCapture& m, InputQueue& q) { m.FocusLost(q); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    MouseCapture m = ProgramWithMouse();
    InputQueue q;
    m.FocusGained(0);
    m.ButtonDown(kLeft, 1000, q);
    c.release(m, q);
    EXPECT_FALSE(m.captured());
    m.ButtonUp(kLeft, q);  // the release the program would never see
    m.Motion(10, 10, 1, q);
    EXPECT_EQ(Drain(q), (Seen{"b1", "b0"}));
    m.ButtonDown(kLeft, 2000, q);  // captures again, unseen
    m.ButtonUp(kLeft, q);
    m.Motion(2, 2, 1, q);
    EXPECT_EQ(Drain(q), Seen{"m2,2"});
  }
}

TEST(MouseCapture, MotionIsScaledToDriverUnits) {
  MouseCapture m = ProgramWithMouse();
  InputQueue q;
  m.FocusGained(0);
  m.Motion(8, 6, 2.0, q);
  m.Motion(1, 0, 2.0, q);  // half a unit: nothing yet
  m.Motion(1, 0, 2.0, q);  // (the queue merges motion that follows motion)
  EXPECT_EQ(Drain(q), Seen{"m5,3"});
}

TEST(MouseCapture, AProgramThatNeverResetTheMouseLeavesThePointerToTheDesktop) {
  MouseCapture m;
  InputQueue q;
  m.FocusGained(1000);
  EXPECT_FALSE(m.captured());
  m.ButtonDown(kLeft, 2000, q);  // not even a click takes it
  m.ButtonUp(kLeft, q);
  m.Motion(4, 4, 1, q);
  EXPECT_FALSE(m.captured());
  EXPECT_EQ(Drain(q), Seen{});
}

TEST(MouseCapture, AResetWhileTheWindowHasTheFocusTakesTheMouseAtOnce) {
  MouseCapture m;
  InputQueue q;
  m.FocusGained(1000);
  m.ProgramUsesMouse(5000);
  EXPECT_TRUE(m.captured());
  m.ButtonDown(kLeft, 6000, q);
  m.ButtonUp(kLeft, q);
  EXPECT_EQ(Drain(q), (Seen{"b1", "b0"}));
  m.FocusLost(q);
  EXPECT_FALSE(m.captured());
  m.FocusGained(7000);  // and from now on as for any program with a mouse
  EXPECT_TRUE(m.captured());
}

TEST(MouseCapture, AResetWithoutTheFocusWaitsForIt) {
  MouseCapture m;
  InputQueue q;
  m.FocusGained(1000);
  m.FocusLost(q);
  m.ProgramUsesMouse(2000);
  EXPECT_FALSE(m.captured());
  m.FocusGained(3000);
  EXPECT_TRUE(m.captured());
}

}  // namespace
