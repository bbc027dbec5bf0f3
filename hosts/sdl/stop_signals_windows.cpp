// Ctrl+C, Ctrl+Break and the console closed (or the user logging off, the system shutting down)
// are Windows' stop requests, handed on as SIGTERM and its kin are on Linux: as a closed window
// at the program's next input call. Windows calls the handler on a thread of its own, which
// also wakes the host's wait with an event of no meaning. A second Ctrl+C while the first waits
// ends the process at once, the default way. Once the console is gone Windows ends the process
// when the handler returns, so for those the handler waits: the program's own exit ends it.
#include <SDL.h>
#include <windows.h>

#include <atomic>

#include "hosts/sdl/stop_signals.h"

namespace pc {
namespace {

std::atomic<bool> stopRequested{false};
std::atomic<bool> installed{false};

// Windows ends the process five seconds after such an event, whatever the handler does.
constexpr DWORD kEndingEventGraceMs = 5000;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const bool second = stopRequested.exchange(true);
  const bool ending = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (second && !ending) return FALSE;  // the default handler ends the process
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
  if (ending) ::Sleep(kEndingEventGraceMs);
  return TRUE;
}

}  // namespace

void InstallStopSignals() {
  if (installed.exchange(true)) return;
  ::SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

bool TakeStopRequest() { return stopRequested.exchange(false); }

// The host waits on SDL's own queue there, which the handler's event wakes.
int StopSignalFd() { return -1; }

}  // namespace pc
