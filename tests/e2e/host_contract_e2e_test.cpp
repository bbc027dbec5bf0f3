// The host contract (host_contract.h) kept by the SDL host, in a real window.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x11_desktop.h"
#include "tests/host_contract/host_contract.h"
#include "tests/host_contract/probe_layout.h"

namespace {

using e2e::WindowedProgram;

TEST(HostContract, TheSdlHostKeepsIt) {
  for (const contract::Case& c : contract::Cases()) {
    SCOPED_TRACE(c.name);
    WindowedProgram probe({.path = INPUT_PROBE_PATH, .args = {}, .workingDirectory = {},
                           .title = "InputProbe", .environment = {}});
    ASSERT_TRUE(probe.WaitForLine("ready")) << probe.Output() << probe.Errors();
    ASSERT_TRUE(probe.WaitForWindow());
    ASSERT_TRUE(probe.Capture());
    std::vector<std::string> before = probe.OutputLines();
    for (const contract::UserStep& step : c.steps) {
      switch (step.kind) {
        case contract::UserStep::Kind::Key: ASSERT_TRUE(probe.Key(step.xKey)); break;
        case contract::UserStep::Kind::Click: ASSERT_TRUE(probe.Click()); break;
        case contract::UserStep::Kind::Close:
          // A close request goes around the keyboard: let the keys before it arrive first.
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          ASSERT_TRUE(probe.CloseWindow());
          break;
        case contract::UserStep::Kind::Drop: {
          // A file manager drops where the pointer is: amid the window.
          const auto g = probe.Geometry();
          ASSERT_TRUE(g);
          const e2e::DropOutcome dropped =
              e2e::DropFiles(g->x + g->width / 2, g->y + g->height / 2, {step.file});
          ASSERT_EQ(dropped, e2e::DropOutcome::Taken) << e2e::Describe(dropped);
          break;
        }
      }
      // The late block must show while the probe still runs.
      if (c.lateBlockShown && step.kind == contract::UserStep::Kind::Key && step.character == 'D') {
        const probe::Block& b = probe::kLateBlock;
        EXPECT_TRUE(probe.WaitForScreen([&](const e2e::Screenshot& s) {
          return probe.Shows(s, (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, b.color);
        }).has_value());
      }
    }
    EXPECT_EQ(probe.WaitForExit(), c.exitCode) << probe.Output() << probe.Errors();
    EXPECT_EQ(contract::ReportAfterReady(probe.OutputLines()), c.report) << probe.Output();
  }
}

}  // namespace
