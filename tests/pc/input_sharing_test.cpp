// The rule by which the keyboard and the mouse driver share the one input queue, checked on the
// sharing alone: the events are queued up front and the host has nothing more to give.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/private/input_sharing.h"
#include "pc/private/mouse_state.h"

namespace {

using namespace pc;

// A host whose user has already done everything: what a test queues is all there is.
class SilentHost : public Host {
 public:
  bool EnterGraphics(Screen&, std::string_view) override { return true; }
  void LeaveGraphics() override {}
  void CollectInput(InputQueue&, InputWait wait) override {
    if (wait == InputWait::Long) throw InputExhausted("waits for a key that is not queued");
  }
  void StartTone(unsigned) override {}
  void StopTone() override {}
  void Sleep(unsigned, InputQueue&) override {}
  bool WriteConsole(std::string_view) override { return true; }
};

struct Sharing {
  explicit Sharing(std::vector<InputEvent> events) {
    for (const InputEvent& e : events) queue.PushDistinct(e);
  }
  SilentHost host;
  InputQueue queue;
  MouseState mouse;
  InputSharing sharing{host, queue, mouse};
};

TEST(InputSharing, EachMousePollAppliesOneMouseEventSoNoClickIsLost) {
  Sharing s({InputEvent::ButtonState(1), InputEvent::ButtonState(0), InputEvent::Move(3, 4)});
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    s.sharing.PollMouse();
    seen.push_back(std::to_string(s.mouse.buttons()) + "@" + std::to_string(s.mouse.x()) + "," +
                   std::to_string(s.mouse.y()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1@0,0", "0@0,0", "0@3,4", "0@3,4"}));
}

TEST(InputSharing, AKeyCheckLeavesMouseEventsToAProgramThatPollsTheMouse) {
  Sharing s({InputEvent::ButtonState(1), InputEvent::Move(5, 5), InputEvent::Char('a')});
  s.sharing.PollMouse();
  EXPECT_FALSE(s.sharing.KeyAtHead());  // the move is still ahead of the key
  EXPECT_EQ(s.queue.Size(), 2u);
  EXPECT_EQ(s.mouse.x(), 0);
  s.sharing.PollMouse();
  EXPECT_EQ(s.mouse.x(), 5);
  EXPECT_TRUE(s.sharing.KeyAtHead());
}

TEST(InputSharing, AKeyCheckWithoutAMousePollSinceTheLastOneGetsPastMouseEvents) {
  Sharing s({InputEvent::Move(2, 0), InputEvent::ButtonState(2), InputEvent::Char('a'),
             InputEvent::Move(9, 9)});
  EXPECT_TRUE(s.sharing.KeyAtHead());
  EXPECT_TRUE(s.sharing.KeyAtHead());  // a check does not take the key
  EXPECT_EQ(s.mouse.x(), 2);
  EXPECT_EQ(s.mouse.buttons(), 2);
  EXPECT_EQ(s.queue.Size(), 2u);  // the key and the move behind it
}

// The same rule from a sharing that has been used: a mouse poll counts only until the next key
// check, so a second key check with no poll since the first gets past the mouse events again.
TEST(InputSharing, AKeyCheckCountsOnlyTheMousePollsSinceThePreviousKeyCheck) {
  Sharing s({InputEvent::Move(5, 5), InputEvent::Char('a'), InputEvent::Move(8, 8),
             InputEvent::ButtonState(1), InputEvent::Char('b')});
  s.sharing.PollMouse();
  EXPECT_TRUE(s.sharing.KeyAtHead());
  EXPECT_EQ(s.sharing.TakeKey().character, 'a');
  EXPECT_TRUE(s.sharing.KeyAtHead());  // no mouse poll since the last check
  EXPECT_EQ(s.mouse.x(), 13);         // both moves, each by its own distance
  EXPECT_EQ(s.mouse.buttons(), 1);
  EXPECT_EQ(s.sharing.TakeKey().character, 'b');
}

TEST(InputSharing, AKeyReadAppliesTheMouseEventsOnItsWayAndNothingBehindTheKey) {
  Sharing s({InputEvent::Move(7, 1), InputEvent::ButtonState(1), InputEvent::Extended(61),
             InputEvent::Move(100, 100)});
  s.sharing.PollMouse();  // even right after a poll: nobody polls while a read waits
  const InputEvent key = s.sharing.TakeKey();
  EXPECT_EQ(key.kind, InputEvent::Kind::Key);
  EXPECT_EQ(key.scan, 61);
  EXPECT_EQ(s.mouse.x(), 7);
  EXPECT_EQ(s.mouse.buttons(), 1);
  ASSERT_EQ(s.queue.Size(), 1u);
  EXPECT_EQ(s.queue.Front().x, 100);
}

TEST(InputSharing, AWindowCloseAtTheHeadGoesToTheHandlerBeforeWhatFollows) {
  Sharing s({InputEvent::Close(), InputEvent::Char('x')});
  std::vector<std::string> log;
  s.sharing.SetCloseHandler([&] { log.push_back("close, " + std::to_string(s.queue.Size()) + " behind"); });
  EXPECT_TRUE(s.sharing.KeyAtHead());
  log.push_back("key " + std::string(1, static_cast<char>(s.sharing.TakeKey().character)));
  EXPECT_EQ(log, (std::vector<std::string>{"close, 1 behind", "key x"}));
}

TEST(InputSharing, WithoutAHandlerAWindowCloseEndsTheProgram) {
  Sharing s({InputEvent::Move(1, 1), InputEvent::Close()});
  s.sharing.PollMouse();
  try {
    s.sharing.PollMouse();
    ADD_FAILURE() << "the close did not end the program";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.exitCode, 0);
  }
}

// A program that looks for handed files at every turn of its loop, as the editor does: a file,
// or else a mouse poll and a key check, and a key read when one is there.
std::vector<std::string> EditorLikeTurns(Sharing& s, int turns) {
  std::vector<std::string> seen;
  for (int i = 0; i < turns; ++i) {
    if (const auto file = s.sharing.TakeHandedFile()) {
      seen.push_back("file " + *file);
      continue;
    }
    const int x = s.mouse.x();
    s.sharing.PollMouse();
    if (s.mouse.x() != x) seen.push_back("mouse " + std::to_string(s.mouse.x()));
    if (s.sharing.KeyAtHead()) seen.push_back("key " + std::string(1, static_cast<char>(s.sharing.TakeKey().character)));
  }
  return seen;
}

TEST(InputSharing, AProgramLookingForHandedFilesAtEveryTurnTakesThemInTheirPlace) {
  Sharing s({InputEvent::Move(1, 0), InputEvent::Handed("A.ZED"), InputEvent::Char('x'),
             InputEvent::Handed("B.ZED"), InputEvent::Handed("C.ZED"), InputEvent::Move(1, 0),
             InputEvent::Char('y')});
  EXPECT_EQ(EditorLikeTurns(s, 12), (std::vector<std::string>{"mouse 1", "file A.ZED", "key x",
                                                              "file B.ZED", "file C.ZED",
                                                              "mouse 2", "key y"}));
}

TEST(InputSharing, AHandedFileNeverHoldsUpTheKeysOfAProgramBusyElsewhere) {
  // A name being typed reads keys and looks for no file: it gets the keys behind the file, and
  // the file waits, in order, for the program to look.
  Sharing s({InputEvent::Handed("A.ZED"), InputEvent::Char('a'), InputEvent::Handed("B.ZED"),
             InputEvent::Move(4, 0), InputEvent::Char('b')});
  EXPECT_EQ(s.sharing.TakeKey().character, 'a');
  EXPECT_EQ(s.sharing.TakeKey().character, 'b');
  EXPECT_EQ(s.mouse.x(), 4);
  EXPECT_EQ(s.sharing.TakeHandedFile(), "A.ZED");
  EXPECT_EQ(s.sharing.TakeHandedFile(), "B.ZED");
  EXPECT_EQ(s.sharing.TakeHandedFile(), std::nullopt);
}

TEST(InputSharing, WaitingForAKeyOrAFileAppliesTheMouseOnTheWayAndTakesNeither) {
  Sharing keyFirst({InputEvent::Move(3, 0), InputEvent::Char('k'), InputEvent::Handed("A.ZED")});
  EXPECT_FALSE(keyFirst.sharing.WaitForKeyOrHandedFile());
  EXPECT_EQ(keyFirst.mouse.x(), 3);
  EXPECT_EQ(keyFirst.sharing.TakeKey().character, 'k');
  EXPECT_TRUE(keyFirst.sharing.WaitForKeyOrHandedFile());
  EXPECT_EQ(keyFirst.sharing.TakeHandedFile(), "A.ZED");

  Sharing fileFirst({InputEvent::Move(5, 0), InputEvent::Handed("B.ZED"), InputEvent::Char('k')});
  EXPECT_TRUE(fileFirst.sharing.WaitForKeyOrHandedFile());
  EXPECT_EQ(fileFirst.mouse.x(), 5);
  EXPECT_EQ(fileFirst.sharing.TakeHandedFile(), "B.ZED");
  EXPECT_FALSE(fileFirst.sharing.WaitForKeyOrHandedFile());
}

TEST(InputSharing, AWindowCloseBehindAHandedFileStillEndsTheProgram) {
  Sharing s({InputEvent::Handed("A.ZED"), InputEvent::Close()});
  int closed = 0;
  s.sharing.SetCloseHandler([&] { ++closed; });
  s.sharing.PollMouse();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(s.sharing.TakeHandedFile(), "A.ZED");
}

}  // namespace
