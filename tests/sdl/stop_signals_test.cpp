// SIGTERM, SIGINT and SIGHUP become one request each, taken at the next input call, and wake a
// wait on the window system's connection; after the first SIGTERM or SIGINT its handler is gone,
// so a second one ends a program that no longer asks for input, while hangups stay requests.
#include "hosts/sdl/stop_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

void ExpectOneRequest(int sig) {
  EXPECT_FALSE(pc::TakeStopRequest());
  EXPECT_FALSE(Readable(pc::StopSignalFd()));
  ASSERT_EQ(::raise(sig), 0);
  EXPECT_TRUE(Readable(pc::StopSignalFd())) << sig;
  EXPECT_TRUE(pc::TakeStopRequest()) << sig;
  EXPECT_FALSE(pc::TakeStopRequest()) << "one signal, one request";
  EXPECT_FALSE(Readable(pc::StopSignalFd()));
}

TEST(StopSignals, ASignalIsOneRequestThatWakesTheWaitAndLeavesTheDefaultBehind) {
  for (int sig : {SIGTERM, SIGINT}) {
    pc::InstallStopSignals();
    pc::InstallStopSignals();  // a second install changes nothing
    ASSERT_GE(pc::StopSignalFd(), 0);
    ExpectOneRequest(sig);
    struct sigaction now {};
    ASSERT_EQ(::sigaction(sig, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the next " << sig << " must end the process";
  }
}

TEST(StopSignals, EveryHangupIsARequestAndNoneEndsTheProcess) {
  pc::InstallStopSignals();
  ASSERT_GE(pc::StopSignalFd(), 0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectOneRequest(SIGHUP);
  }
  // Two at once, as a closed terminal sends them: still one request, still handled.
  ASSERT_EQ(::raise(SIGHUP), 0);
  ASSERT_EQ(::raise(SIGHUP), 0);
  EXPECT_TRUE(pc::TakeStopRequest());
  EXPECT_FALSE(pc::TakeStopRequest());
  struct sigaction now {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
  EXPECT_NE(now.sa_handler, SIG_DFL);
}

}  // namespace
