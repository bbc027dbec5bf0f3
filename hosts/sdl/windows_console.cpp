// A window program on Windows has no console of its own: double-clicked, it shows none. Started
// from a console (cmd, PowerShell, Windows Terminal) it writes its banner, its --help and its
// error lines there, as on Linux, and takes that console's Ctrl+C and its closing
// (stop_signals.h); output sent to a file or a pipe goes there as given. This runs before main, so that --help and --version,
// answered before any window, are seen too.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

bool Given(DWORD which) {
  const HANDLE h = ::GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

struct ConsoleOfTheStarter {
  ConsoleOfTheStarter() {
    const bool out = Given(STD_OUTPUT_HANDLE);
    const bool err = Given(STD_ERROR_HANDLE);
    // Attached even when both go elsewhere: its Ctrl+C and its closing still reach the program.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
    // The programs write UTF-8 (the banner's frame, names in any alphabet).
    ::SetConsoleOutputCP(CP_UTF8);
  }
};

const ConsoleOfTheStarter attach;

}  // namespace
