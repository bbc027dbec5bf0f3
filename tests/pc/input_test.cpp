/*
 * Drives the DOS-style keyboard, mouse, speaker and halt calls with scripted input and checks what
 * a program sees. Each test builds a script, hands it to a Rig and makes its calls inside Run,
 * since they need a bound machine. Keys and mouse steps wait in one ordered script, so the
 * sequence of polls, key checks and key reads decides which step takes effect when. Results come
 * from registers, from the returned RunResult or from the host's own records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/speaker.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using testing_support::Rig;

// Puts the function number in AX and its arguments in CX and DX, then returns the registers as
// Int33 left them. Function 0 resets, 3 reads buttons into BX and the position into CX and DX, 7
// sets the horizontal range and 8 the vertical one.
Registers Mouse(std::uint16_t ax, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Registers r;
  r.AX = ax;
  r.CX = cx;
  r.DX = dx;
  Int33(r);
  return r;
}

TEST(MouseDriver, ResetReportsTwoButtonsAndStartsAtTheOrigin) {
  Rig rig(InputScript().MoveBy(5, 5));
  rig.Run([] {
    const Registers r = Mouse(0);
    EXPECT_EQ(r.AX, 0xFFFF);
    EXPECT_EQ(r.BX, 2);
    const Registers s = Mouse(3);
    EXPECT_EQ(s.CX, 5);
    EXPECT_EQ(s.DX, 5);
  });
}

TEST(MouseDriver, RangesClampThePositionAtOnceAndOnEveryMove) {
  InputScript script;
  // Each function 3 poll below takes one of these steps. MoveBy(0, 0) gives the poll after the
  // narrowed range a step of its own; without it that poll would already take the move to 57599.
  script.MoveBy(-50, -50).MoveBy(1000, 1000).MoveTo(200, 3).MoveBy(0, 0).MoveTo(57599, 57599);
  Rig rig(std::move(script));
  rig.Run([] {
    Mouse(0);
    Mouse(7, 1, 399);
    Mouse(8, 1, 399);
    Registers r = Mouse(3);  // (-50, -50) from the origin: held at the lower bounds
    EXPECT_EQ(r.CX, 1);
    EXPECT_EQ(r.DX, 1);
    r = Mouse(3);
    // 1 + 1000 = 1001, held at the upper bound.
    EXPECT_EQ(r.CX, 399);
    EXPECT_EQ(r.DX, 399);
    r = Mouse(3);
    EXPECT_EQ(r.CX, 200);
    EXPECT_EQ(r.DX, 3);
    Mouse(7, 1, 99);  // a smaller range pulls the position in without a move
    r = Mouse(3);     // (a motionless step)
    EXPECT_EQ(r.CX, 99);
    // The largest bound the editor sets, 240 * 240 - 1, is an unsigned 16-bit value.
    Mouse(7, 1, 57599);
    Mouse(8, 1, 57599);
    r = Mouse(3);
    EXPECT_EQ(r.CX, 57599);
    EXPECT_EQ(r.DX, 57599);
  });
}

TEST(MouseDriver, APlaceOnTheScreenBecomesUnitsByThePointerScaleWithinTheRange) {
  InputScript script;
  // Before a scale is set (and again after a reset) one unit a pixel from the origin.
  script.PointAt(300, 200);
  // 7 units every 3 pixels from (100, 50): rounded down on both sides of the origin.
  script.PointAt(103, 53).PointAt(104, 52).PointAt(99, 49).PointAt(1000, 700);
  script.PointAt(300, 200);
  Rig rig(std::move(script));
  rig.Run([] {
    Mouse(0);
    Registers r = Mouse(3);
    EXPECT_EQ(r.CX, 300);
    EXPECT_EQ(r.DX, 200);
    Mouse(7, 0, 999);
    Mouse(8, 0, 999);
    // Origin (100, 50), then 3 pixels for 7 units. At (103, 53) both distances are 3 pixels, so 3
    // * 7 / 3 = 7 units; at (104, 52) the vertical 2 pixels make 4 2/3, rounded down to 4.
    SetPointerScale({100, 50, 3, 7});
    r = Mouse(3);
    EXPECT_EQ(r.CX, 7);
    EXPECT_EQ(r.DX, 7);
    r = Mouse(3);
    EXPECT_EQ(r.CX, 9);  // 4 pixels: 9 1/3 units
    EXPECT_EQ(r.DX, 4);
    r = Mouse(3);        // left of and above the origin: held at the lower bounds
    EXPECT_EQ(r.CX, 0);
    EXPECT_EQ(r.DX, 0);
    r = Mouse(3);        // far beyond: held at the upper bounds
    EXPECT_EQ(r.CX, 999);
    EXPECT_EQ(r.DX, 999);
    // The reset must drop the scale: with it still set, (300, 200) would read as 466 and 350.
    Mouse(0);
    r = Mouse(3);
    EXPECT_EQ(r.CX, 300);
    EXPECT_EQ(r.DX, 200);
  });
}

TEST(MouseDriver, ReversedRangeBoundsAreSwapped) {
  Rig rig(InputScript().MoveTo(500, 500));
  rig.Run([] {
    Mouse(0);
    // Taken literally, no position is both at least 300 and at most 100; swapped, the range is 100
    // to 300 and 500 is held at 300.
    Mouse(7, 300, 100);
    Mouse(8, 20, 10);
    const Registers r = Mouse(3);
    EXPECT_EQ(r.CX, 300);
    EXPECT_EQ(r.DX, 20);
  });
}

TEST(MouseDriver, ButtonBitsAndEveryClickIsSeenByAPoll) {
  InputScript script;
  // Click(2) counts as two steps, a press and a release, so these five calls fill six polls.
  script.Press(1).Release(1).Click(2).Buttons(3).Buttons(0);
  Rig rig(std::move(script));
  std::vector<int> seen;
  rig.Run([&] {
    Mouse(0);
    for (int i = 0; i < 6; ++i) seen.push_back(Mouse(3).BX);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 2, 0, 3, 0}));
}

TEST(Keyboard, CharactersAndExtendedKeysWithDosSemantics) {
  InputScript script;
  script.Key('a').Extended(scan::F3).Key('\r').Extended(scan::Down);
  Rig rig(std::move(script));
  std::vector<int> keys;
  rig.Run([&] {
    // An extended key costs two reads, a 0 and then its scan code, so four keys need six reads.
    for (int i = 0; i < 6; ++i) keys.push_back(static_cast<unsigned char>(ReadKey()));
  });
  EXPECT_EQ(keys, (std::vector<int>{'a', 0, 61, 13, 0, 80}));
}

TEST(Keyboard, KeyPressedNeitherWaitsNorTakesTheKey) {
  Rig rig(InputScript().Key('x').Extended(scan::F9));
  rig.Run([] {
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
    EXPECT_EQ(ReadKey(), char(67));
  });
}

TEST(InputOrder, AKeyWaitsBehindTheMouseStepsBeforeIt) {
  InputScript script;
  script.MoveTo(30, 40).Press(1).Key('k').MoveTo(60, 70);
  Rig rig(std::move(script));
  std::vector<std::string> log;
  rig.Run([&] {
    Mouse(0);
    // Turn one applies the move, and the key check leaves the press alone because the mouse was
    // just polled. Turn two applies the press, which puts the key at the head, and turn three sees
    // the last move.
    for (int turn = 0; turn < 6; ++turn) {
      const Registers r = Mouse(3);
      log.push_back(std::to_string(r.CX) + "," + std::to_string(r.DX) + " b" + std::to_string(r.BX));
      if (KeyPressed()) log.push_back(std::string("key ") + ReadKey());
    }
  });
  // The key is read in the turn after the press, before the move that followed it.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{"30,40 b0", "30,40 b1", "key k", "60,70 b1"}));
}

TEST(InputOrder, ReadKeyTakesMouseStepsOnTheWayWhenNobodyPollsTheMouse) {
  Rig rig(InputScript().MoveTo(10, 10).Click(1).Key('q'));
  rig.Run([] {
    Mouse(0);
    EXPECT_EQ(ReadKey(), 'q');
    const Registers r = Mouse(3);
    EXPECT_EQ(r.CX, 10);
    // The read applied both halves of the click, so the button is up again by the time of this
    // poll.
    EXPECT_EQ(r.BX, 0);
  });
}

TEST(InputOrder, KeyPressedAloneStillGetsPastMouseSteps) {
  Rig rig(InputScript().MoveBy(3, 3).MoveBy(4, 4).Key('z'));
  rig.Run([] {
    Mouse(0);
    // The bound keeps a check that never turns true from looping forever: a failed ASSERT_LT
    // returns from the lambda.
    int checks = 0;
    while (!KeyPressed()) ASSERT_LT(++checks, 10);
    EXPECT_EQ(ReadKey(), 'z');
  });
}

TEST(HeadlessHost, StopsWithTheScriptPositionWhenInputRunsOut) {
  Rig rig(InputScript().Key('a').MoveTo(1, 2));
  const RunResult r = rig.Run([] {
    ReadKey();
    ReadKey();  // waits for a key that never comes
  });
  EXPECT_TRUE(r.inputExhausted);
  // The second read applies the move on its way, so the last step delivered is number 2.
  EXPECT_NE(r.error.find("step 2 (move to 1,2) of 2"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("waits for a key"), std::string::npos) << r.error;
}

TEST(HeadlessHost, APollingLoopEndsToo) {
  Rig rig(InputScript().MoveBy(1, 0));
  int polls = 0;
  const RunResult r = rig.Run([&] {
    Mouse(0);
    // Nothing in the loop leaves it; the run ends only because the host gives up once the script
    // is used up.
    for (;;) {
      Mouse(3);
      ++polls;
      if (KeyPressed()) ReadKey();
    }
  });
  EXPECT_TRUE(r.inputExhausted);
  EXPECT_NE(r.error.find("waits for input"), std::string::npos) << r.error;
  EXPECT_GT(polls, 1);
}

TEST(HeadlessHost, EmptyScriptSaysSo) {
  Rig rig;
  const RunResult r = rig.Run([] { ReadKey(); });
  EXPECT_TRUE(r.inputExhausted);
  EXPECT_NE(r.error.find("empty script"), std::string::npos) << r.error;
}

TEST(Speaker, TonesHoldTheVirtualClockAndAreLogged) {
  Rig rig;
  rig.Run([] {
    Sound(500);
    Delay(300);
    NoSound();
    Delay(10);  // silence
    Sound(2000);
    Delay(200);
    NoSound();
  });
  // Each record pairs a frequency with the milliseconds it was held. The silent delay leaves no
  // record but still counts on the clock: 300 + 10 + 200 = 510.
  EXPECT_EQ(rig.host.tones(), (std::vector<ToneRecord>{{500, 300}, {2000, 200}}));
  EXPECT_EQ(rig.host.clockMs(), 510u);
}

TEST(Program, HaltEndsTheRunWithItsCode) {
  Rig rig;
  bool after = false;
  const RunResult r = rig.Run([&] {
    // Halt does not return, so the assignment after it must never run.
    Halt(3);
    after = true;
  });
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_FALSE(after);
  EXPECT_FALSE(r.inputExhausted);
}

TEST(Program, ClosingTheWindowRunsTheProgramsHandler) {
  Rig rig(InputScript().MoveBy(1, 1).CloseWindow().Key('x'));
  bool handled = false;
  rig.machine.SetCloseHandler([&] {
    handled = true;
    Halt(0);
  });
  const RunResult r = rig.Run([] {
    for (;;) ReadKey();
  });
  // A close without a handler would also end with code 0, so this flag is what shows that the
  // handler ran.
  EXPECT_TRUE(handled);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.inputExhausted);
}

}  // namespace
