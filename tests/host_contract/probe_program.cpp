// The input probe: a tiny program for the hosts' own tests (on the real window, and in the
// contract every host must keep): it draws a few colour blocks where the tests look for them and
// reports on its console everything it sees.
//
//   args N / arg I <hex bytes>   its command line, as the program receives it (code page 866)
//   ready                        the blocks are on the screen
//   key C / key 0 S              a key: its character, or 0 and its scan code
//   mouse B X Y                  a new state of the mouse driver (buttons, position)
//   file NAME                    a file handed to the program (dropped on its window), looked
//                                for at every turn before the mouse and the keys
//   drawn                        after "D": another block was drawn
//   waiting                      after "W": another block was drawn and the probe waits for a
//                                key without polling (the key is then reported as usual)
//   beep MS                      after "B": a 500 Hz tone held the program MS milliseconds
//   close                        the window was closed (exit code 5)
//   bye                          after "Q" (exit code 3)
#include "tests/host_contract/probe_program.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "pc/command_line.h"
#include "pc/console.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/handed_file.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/speaker.h"
#include "tests/host_contract/probe_layout.h"

namespace probe {

using namespace pc;

namespace {

void Report(const std::string& line) { WriteLine(line); }

void ReportArgs() {
  Report("args " + std::to_string(ParamCount()));
  for (int i = 1; i <= ParamCount(); ++i) {
    std::string line = "arg " + std::to_string(i);
    for (unsigned char c : ParamStr(i)) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", c);
      line += hex;
    }
    Report(line);
  }
}

void DrawBlock(const probe::Block& b) {
  SetFillStyle(1, b.color);
  Bar(b.x1, b.y1, b.x2, b.y2);
}

void Beep() {
  const auto start = std::chrono::steady_clock::now();
  Sound(500);
  Delay(300);
  NoSound();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  Report("beep " + std::to_string(ms.count()));
}

}  // namespace

void RunInputProbe() {
  ReportArgs();
  StartSvgaGraphics();
  Current().SetCloseHandler([] {
    Report("close");
    Halt(5);
  });
  for (const probe::Block& b : probe::kBlocks) DrawBlock(b);
  SetColor(15);
  OutTextXY(100, 40, "input probe");
  Registers regs;
  regs.AX = 0;
  Int33(regs);
  Report("ready");

  int buttons = -1, x = -1, y = -1;
  for (;;) {
    if (const std::optional<std::string> name = TakeHandedFile()) {
      Report("file " + *name);
      continue;
    }
    regs.AX = 3;
    Int33(regs);
    if (regs.BX != buttons || regs.CX != x || regs.DX != y) {
      buttons = regs.BX;
      x = regs.CX;
      y = regs.DX;
      Report("mouse " + std::to_string(buttons) + " " + std::to_string(x) + " " +
             std::to_string(y));
    }
    if (!KeyPressed()) continue;
    const auto c = static_cast<unsigned char>(ReadKey());
    if (c == 0) {
      Report("key 0 " + std::to_string(static_cast<unsigned char>(ReadKey())));
      continue;
    }
    Report("key " + std::to_string(c));
    if (c == 'D') {
      DrawBlock(probe::kLateBlock);
      Report("drawn");
    } else if (c == 'W') {
      DrawBlock(probe::kLateBlock);
      Report("waiting");
      const auto k = static_cast<unsigned char>(ReadKey());
      Report("key " + std::to_string(k));
    } else if (c == 'B') {
      Beep();
    } else if (c == 'Q') {
      CloseGraph();
      Report("bye");
      Halt(3);
    }
  }
}


}  // namespace probe
