#pragma once
// Running a piece of program code on an emulated PC with a scripted host.
#include <functional>

#include "hosts/headless/headless_host.h"
#include "platform/graph.h"
#include "platform/graphics_start.h"
#include "platform/machine.h"
#include "platform/private/graph_state.h"  // tests look into the devices' state through the machine
#include "platform/private/mouse_state.h"

namespace testing_support {

struct Rig {
  explicit Rig(pc::InputScript script = {}, bool canDisplay = true)
      : host(std::move(script), canDisplay), machine(host) {}
  pc::RunResult Run(const std::function<void()>& program) { return pc::RunProgram(machine, program); }
  pc::HeadlessHost host;
  pc::Machine machine;
};

}  // namespace testing_support
