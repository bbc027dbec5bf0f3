#pragma once
// Running a piece of program code on an emulated PC with a scripted host.
#include <functional>

#include "hosts/headless/headless_host.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"
#include "pc/private/graph_state.h"  // tests look into the devices' state through the machine
#include "pc/private/mouse_state.h"

namespace testing_support {

struct Rig {
  explicit Rig(pc::InputScript script = {}, bool canDisplay = true)
      : host(std::move(script), canDisplay), machine(host) {}
  pc::RunResult Run(const std::function<void()>& program) { return pc::RunProgram(machine, program); }
  pc::HeadlessHost host;
  pc::Machine machine;
};

}  // namespace testing_support
