#pragma once
// Running a program on the browser page.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Runs `program` on a machine with a WebHost until it ends, with `arguments` (UTF-8) as its
// command line and `folder` as its working directory. Returns its exit code.
int RunWithWebHost(std::string_view programName, const std::vector<std::string>& arguments,
                   std::string_view folder, const std::function<void()>& program);

// The screen's size on an area of `w` x `h` device pixels, as the desktop window fits it (whole
// multiples where one fits), packed as width * 65536 + height for the page's script.
int FittedScreenSize(int w, int h);

// Asks the running program to end, as closing its window would. Nothing when none runs.
void CloseWebProgram();

// The page's absolute pointer (see WebHost::PointerAt) and its choice for the mouse, passed to
// the running program's host. Nothing when none runs.
void WebPointerAt(int x, int y, int buttons);
void WebDirectPointing(bool on);

// A file the page put at `utf8Path`, handed to the running program. Nothing when none runs.
void WebHandFile(std::string_view utf8Path);

// The canvas's place in device pixels (see WebHost::SetCanvasSize), kept for every program
// started and passed to the running one's host.
void WebCanvasSize(int w, int h);

}  // namespace pc
