#pragma once
// A fresh directory per test, made the machine's working directory, with the helpers of
// ScratchDirectory to put files there and look at what the code under test left behind.
#include <gtest/gtest.h>

#include "tests/support/run_helpers.h"
#include "tests/support/scratch_directory.h"

namespace testing_support {

class ScratchDirTest : public ::testing::Test, public ScratchDirectory {
 protected:
  ScratchDirTest() : ScratchDirectory("zed-dos") { rig.machine.workingDirectory() = dir; }

  // Runs `body` as the program on the rig, and checks it ran to its end.
  template <typename Body>
  void Run(Body body) {
    const pc::RunResult r = rig.Run(body);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.inputExhausted) << r.error;
  }

  Rig rig;
};

}  // namespace testing_support
