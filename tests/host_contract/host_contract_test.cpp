// The host contract (host_contract.h) kept by the scripted host the tests run on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "tests/host_contract/host_contract.h"
#include "tests/host_contract/probe_layout.h"
#include "tests/host_contract/probe_program.h"

namespace {

// Splits console text at newlines and drops one trailing carriage return per line, so "a\r\nb"
// gives "a" and "b"; blank lines stay as empty strings.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

TEST(HostContract, TheScriptedHostKeepsIt) {
  for (const contract::Case& c : contract::Cases()) {
    SCOPED_TRACE(c.name);
    pc::InputScript script;
    for (const contract::UserStep& step : c.steps) {
      switch (step.kind) {
        case contract::UserStep::Kind::Key:
          // A zero character marks an extended key: F1 carries scan code 59 and must come back as
          // "key 0 59".
          if (step.character != 0) {
            script.Key(static_cast<char>(step.character));
          } else {
            script.Extended(step.scan);
          }
          break;
        case contract::UserStep::Kind::Click: script.Click(1); break;
        case contract::UserStep::Kind::Close: script.CloseWindow(); break;
        case contract::UserStep::Kind::Drop: script.HandFile(step.file); break;
      }
    }
    // The script is complete before the program starts, and each case gets its own host and
    // machine.
    pc::HeadlessHost host(script);
    pc::Machine machine(host);
    machine.programName() = "InputProbe";
    const pc::RunResult r = pc::RunProgram(machine, probe::RunInputProbe);
    EXPECT_FALSE(r.inputExhausted) << r.error;
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(contract::ReportAfterReady(Lines(host.console())), c.report) << host.console();
    // After a close the probe halts without calling CloseGraph, so graphics mode must be gone even
    // then.
    EXPECT_FALSE(host.inGraphics());
    if (c.lateBlockShown) {
      const probe::Block& b = probe::kLateBlock;
      // The block's middle, (249, 499), lies outside the blocks drawn at the start, so colour 2
      // there comes from the late one.
      EXPECT_EQ(machine.screen().Pixel((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2), b.color);
    }
  }
}

}  // namespace
