#include "hosts/sdl/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace pc {
namespace {

volatile sig_atomic_t stopRequested = 0;
int pipeFds[2] = {-1, -1};
std::atomic<bool> installed{false};

void OnStopSignal(int) {
  stopRequested = 1;
  if (pipeFds[1] >= 0) {
    const char byte = 1;
    // Async-signal-safe; a full pipe already wakes the wait.
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
  }
}

}  // namespace

void InstallStopSignals() {
  if (installed.exchange(true)) return;
  if (pipe(pipeFds) == 0) {
    for (int fd : pipeFds) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // The handler stays for one signal only: the next one, should the program not ask for input
  // again, ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A terminal that goes away hangs up more than once (the shell passes its own hangup on to its
  // jobs, the kernel hangs up the foreground group): every hangup is the same request, none may
  // end the process in the middle of a save.
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

bool TakeStopRequest() {
  if (stopRequested == 0) return false;
  stopRequested = 0;
  if (pipeFds[0] >= 0) {
    char drain[64];
    while (read(pipeFds[0], drain, sizeof drain) > 0) {
    }
  }
  return true;
}

int StopSignalFd() { return pipeFds[0]; }

}  // namespace pc
