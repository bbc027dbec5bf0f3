// zedcells_screen_dump OUT.png [--picture NAME] [STEP...]
// Runs the editor on the scripted host, hands it the steps, and writes the screen as it stands
// once the steps are used up — a way to look at what the editor draws without a window.
// --picture starts the editor on a picture file, as its command-line argument does (a name in
// the current directory, whatever it looks like: it is passed after "--").
// Steps: @X,Y moves the mouse to (X, Y) in driver units (MouseStep 10: cell n spans 10n-10..10n-1),
// L / R click the left / right button, LD / LU and RD / RU press / release one, K:TEXT types TEXT,
// X:N presses the extended key with scan code N (for instance X:80 is Down).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/startup.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_dump.h"
#include "pc/machine.h"

namespace {

bool AddStep(pc::InputScript& script, std::string_view step) {
  if (step.size() > 1 && step[0] == '@') {
    const std::string xy(step.substr(1));
    int x = 0, y = 0;
    if (std::sscanf(xy.c_str(), "%d,%d", &x, &y) != 2) return false;
    script.MoveTo(x, y);
  } else if (step == "L") {
    script.Click(1);
  } else if (step == "R") {
    script.Click(2);
  } else if (step == "LD") {
    script.Press(1);
  } else if (step == "LU") {
    script.Release(1);
  } else if (step == "RD") {
    script.Press(2);
  } else if (step == "RU") {
    script.Release(2);
  } else if (step.starts_with("K:")) {
    script.Type(step.substr(2));
  } else if (step.starts_with("X:")) {
    script.Extended(static_cast<std::uint8_t>(std::atoi(std::string(step.substr(2)).c_str())));
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: zedcells_screen_dump OUT.png [--picture NAME] [@X,Y | L | R | LD | LU | RD | RU | K:TEXT | X:SCAN]...\n");
    return 2;
  }
  int first = 2;
  std::vector<std::string> args;
  if (argc > 3 && std::string_view(argv[2]) == "--picture") {
    args = {"--", argv[3]};
    first = 4;
  }
  pc::InputScript script;
  for (int i = first; i < argc; ++i) {
    if (!AddStep(script, argv[i])) {
      std::fprintf(stderr, "zedcells_screen_dump: step not understood: %s\n", argv[i]);
      return 2;
    }
  }
  pc::HeadlessHost host(script);
  pc::Machine machine(host);
  machine.programName() = "ZEDcells";
  machine.args() = args;
  const pc::RunResult r = pc::RunProgram(machine, zed::editor::ZEDcellsMain);
  if (!r.inputExhausted) {
    std::fprintf(stderr, "zedcells_screen_dump: the editor ended (exit code %d) before the steps ran out\n",
                 r.exitCode);
  }
  if (!pc::WriteScreenPng(machine.screen(), argv[1])) {
    std::fprintf(stderr, "zedcells_screen_dump: %s cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
