// What a desktop notification costs a program at most: sent to a session bus that takes the
// connection and never answers (a hung desktop), it gives up after its budget.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "hosts/sdl/desktop_notification.h"
#include "tests/support/scratch_directory.h"

namespace {

void BM_SilentBus(benchmark::State& state) {
  const testing_support::ScratchDirectory scratch("notify-bench");
  const std::string path = (scratch.dir / "bus").string();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
    state.SkipWithError("no socket");
    return;
  }
  for (auto _ : state) {
    const bool taken = pc::SendDesktopNotification("unix:path=" + path, "ZEDcells", "summary", "body",
                                                   pc::kNotificationBudget);
    if (taken) state.SkipWithError("a silent bus took it");
  }
  ::close(fd);
}
BENCHMARK(BM_SilentBus)->Unit(benchmark::kMillisecond);

}  // namespace
