#include "hosts/web/web_main.h"

#include <sys/stat.h>

#include <string>

#include "codepage/codepage.h"
#include "hosts/web/web_host.h"
#include "hosts/window/frame_layout.h"
#include "pc/machine.h"
#include "pc/screen.h"

namespace pc {
namespace {

WebHost* running = nullptr;
bool directPointing = false;  // the page's choice, kept for every program started
int canvasW = kScreenWidth, canvasH = kScreenHeight;  // the page's last layout

}  // namespace

int RunWithWebHost(std::string_view programName, const std::vector<std::string>& arguments,
                   std::string_view folder, const std::function<void()>& program) {
  // Emscripten's C library starts with a umask of 0777, and the programs' files get their mode
  // from it: every file made would be unreadable. A desktop's usual one instead.
  ::umask(022);
  WebHost host;
  host.SetDirectPointing(directPointing);
  host.SetCanvasSize(canvasW, canvasH);
  running = &host;
  Machine machine(host);
  machine.programName() = std::string(programName);
  for (const std::string& argument : arguments) machine.args().push_back(Utf8ToCp866(argument));
  machine.workingDirectory() = std::string(folder);
  // A real user never runs out of input, so a run ends only by returning or halting.
  const int exitCode = RunProgram(machine, program).exitCode;
  running = nullptr;
  return exitCode;
}

int FittedScreenSize(int w, int h) {
  const ViewRect r = FitScreen(w, h);
  return r.w * 65536 + r.h;
}

void CloseWebProgram() {
  if (running) running->RequestClose();
}

void WebPointerAt(int x, int y, int buttons) {
  if (running) running->PointerAt(x, y, buttons);
}

void WebDirectPointing(bool on) {
  directPointing = on;
  if (running) running->SetDirectPointing(on);
}

void WebHandFile(std::string_view utf8Path) {
  if (running) running->HandFile(utf8Path);
}

void WebCanvasSize(int w, int h) {
  canvasW = w;
  canvasH = h;
  if (running) running->SetCanvasSize(w, h);
}

}  // namespace pc
