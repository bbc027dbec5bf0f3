#pragma once
// Running a piece of program code on an emulated PC with a scripted host.
#include <functional>

#include "graph.h"
#include "graph_state.h"  // tests look into the devices' state through the machine
#include "headless_host.h"
#include "linked_images.h"
#include "machine.h"
#include "mouse_state.h"

namespace testing_support {

struct Rig {
  explicit Rig(pc::InputScript script = {}, bool canDisplay = true)
      : host(std::move(script), canDisplay), machine(host) {}
  pc::RunResult Run(const std::function<void()>& program) { return pc::RunProgram(machine, program); }
  pc::HeadlessHost host;
  pc::Machine machine;
};

// Enters the graphics mode the way both programs do.
inline void EnterGraphics() {
  pc::InstallUserDriver("SVGA256", [] { return std::int16_t{4}; });
  pc::RegisterBGIdriver(pc::Svga256DriverImage());
  std::int16_t driver = 0, mode = 0;
  pc::InitGraph(driver, mode, "");
}

}  // namespace testing_support
