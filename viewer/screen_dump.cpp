// zedshow_screen_dump PICTURE OUT.png
// Runs the viewer on the scripted host on PICTURE (a name in the current directory, as the
// viewer takes it) and writes its screen as it stands when the viewer waits for its key.
#include <cstdio>
#include <filesystem>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_dump.h"
#include "pc/machine.h"
#include "viewer/startup.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zedshow_screen_dump PICTURE OUT.png\n");
    return 2;
  }
  // No key in the script: the run stops at the viewer's wait, with everything drawn.
  pc::HeadlessHost host;
  pc::Machine machine(host);
  machine.programName() = "ZEDshow";
  machine.args() = {argv[1]};
  const pc::RunResult r = pc::RunProgram(machine, zed::viewer::ZEDshowMain);
  if (!r.inputExhausted) {
    std::fprintf(stderr, "zedshow_screen_dump: the viewer ended (exit code %d) without waiting for its key\n",
                 r.exitCode);
  }
  if (!pc::WriteScreenPng(machine.screen(), argv[2])) {
    std::fprintf(stderr, "zedshow_screen_dump: %s cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
