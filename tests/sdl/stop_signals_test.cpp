// SIGTERM and SIGINT become one request each, taken at the next input call, and wake a wait on
// the window system's connection; the handler is gone after the first, so a second signal ends
// a program that no longer asks for input.
#include "stop_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace {

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

TEST(StopSignals, ASignalIsOneRequestThatWakesTheWaitAndLeavesTheDefaultBehind) {
  for (int sig : {SIGTERM, SIGINT}) {
    pc::InstallStopSignals();
    pc::InstallStopSignals();  // a second install changes nothing
    ASSERT_GE(pc::StopSignalFd(), 0);
    EXPECT_FALSE(pc::TakeStopRequest());
    EXPECT_FALSE(Readable(pc::StopSignalFd()));
    ASSERT_EQ(::raise(sig), 0);
    EXPECT_TRUE(Readable(pc::StopSignalFd())) << sig;
    EXPECT_TRUE(pc::TakeStopRequest()) << sig;
    EXPECT_FALSE(pc::TakeStopRequest()) << "one signal, one request";
    EXPECT_FALSE(Readable(pc::StopSignalFd()));
    struct sigaction now {};
    ASSERT_EQ(::sigaction(sig, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the next " << sig << " must end the process";
  }
}

}  // namespace
