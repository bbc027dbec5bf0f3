// Long work that watches the input: once its quiet time is over it sees a key or a closed window
// the user gave meanwhile, and leaves the input as it found it for the program to read.
#include "pc/input_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "hosts/headless/headless_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace {

// Asks the watch, as work between two chunks would, until it answers or long after it should.
bool ArrivesWithin(pc::InputWatch& watch, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < end) {
    if (watch.Arrived()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct WatchRun {
  explicit WatchRun(pc::InputScript script) : host(std::move(script)), machine(host) {}
  pc::RunResult operator()(const std::function<void()>& program) { return pc::RunProgram(machine, program); }
  pc::HeadlessHost host;
  pc::Machine machine;
};

TEST(InputWatch, SeesAKeyAndLeavesItToBeRead) {
  WatchRun run(pc::InputScript().Key('k'));
  char key = 0;
  const pc::RunResult r = run([&] {
    pc::InputWatch watch;
    EXPECT_TRUE(ArrivesWithin(watch, std::chrono::seconds(2)));
    EXPECT_TRUE(pc::KeyPressed());
    key = pc::ReadKey();
  });
  EXPECT_FALSE(r.inputExhausted) << r.error;
  EXPECT_EQ(key, 'k');
}

TEST(InputWatch, AClosedWindowEndsTheProgramAsAtAnInputCall) {
  WatchRun run(pc::InputScript().CloseWindow());
  bool goneOn = false;
  const pc::RunResult r = run([&] {
    pc::InputWatch watch;
    ArrivesWithin(watch, std::chrono::seconds(2));
    goneOn = true;
  });
  EXPECT_FALSE(goneOn);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.inputExhausted) << r.error;
}

// Nothing to see: the watch never waits, and a scripted host with no more input is no reason to
// stop (only waiting for input that cannot come is).
TEST(InputWatch, WithNothingGivenItNeverAnswersAndNeverWaits) {
  WatchRun run{pc::InputScript()};
  bool arrived = true;
  const pc::RunResult r = run([&] {
    pc::InputWatch watch;
    arrived = ArrivesWithin(watch, pc::InputWatch::kQuiet * 3);
  });
  EXPECT_FALSE(arrived);
  EXPECT_FALSE(r.inputExhausted) << r.error;
}

}  // namespace
