// Desktop notifications through a private session bus: taken by the test notification service
// with what was sent, and given up (false) where no bus or no service answers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/desktop_notification.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PrivateSessionBus;
using testing_support::ScratchDirectory;

TEST(DesktopNotification, TheServiceTakesWhatIsSent) {
  const ScratchDirectory scratch("notify");
  PrivateSessionBus bus(scratch.dir);
  ASSERT_TRUE(bus.started());
  ASSERT_TRUE(bus.StartNotificationService(ZED_NOTIFICATION_SERVICE));
  EXPECT_TRUE(pc::SendDesktopNotification(bus.Address(), "ZEDcells", "The unsaved picture is kept",
                                          "It is in /home/ünï/PIC.ZED", 5s));
  ASSERT_TRUE(bus.WaitForNotifications(1));
  EXPECT_EQ(bus.Notifications(), std::vector<std::string>{"ZEDcells\tThe unsaved picture is kept\t"
                                                          "It is in /home/ünï/PIC.ZED\tzedcells"});
}

// A socket that takes connections and never says a word: the deadline ends the wait.
class SilentSocket {
 public:
  explicit SilentSocket(const std::filesystem::path& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                 ::listen(fd_, 4) == 0;
  }
  ~SilentSocket() {
    for (int fd : waiting_) ::close(fd);
    if (fd_ >= 0) ::close(fd_);
  }
  bool listening() const { return listening_; }

  // Connections nobody takes until the queue is full: a blocking connect() would then wait for
  // ever (as at a hung bus).
  bool FillQueue(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    for (int i = 0; i < 1000; ++i) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) return false;
      waiting_.push_back(fd);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return errno == EAGAIN;
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool listening_ = false;
  std::vector<int> waiting_;
};

TEST(DesktopNotification, NothingIsTakenWhereNoServiceAnswers) {
  const ScratchDirectory scratch("notify");
  PrivateSessionBus bus(scratch.dir);
  ASSERT_TRUE(bus.started());
  SilentSocket silent(scratch.dir / "silent");
  ASSERT_TRUE(silent.listening());
  SilentSocket full(scratch.dir / "full");
  ASSERT_TRUE(full.listening());
  ASSERT_TRUE(full.FillQueue(scratch.dir / "full"));
  struct Case {
    const char* what;
    std::string address;
  } const cases[] = {
      {"a bus without the service", bus.Address()},
      {"a socket that never answers", "unix:path=" + (scratch.dir / "silent").string()},
      {"a socket whose queue is full", "unix:path=" + (scratch.dir / "full").string()},
      {"no socket there", "unix:path=" + (scratch.dir / "none").string()},
      {"no bus at all", ""},
      {"an address that is none", "nonsense"},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(pc::SendDesktopNotification(c.address, "ZEDcells", "summary", "body", 90ms)) << c.what;
}

// Standard error for one scope: a terminal (a pseudo-terminal's other side) or a file.
class ScopedStandardError {
 public:
  explicit ScopedStandardError(bool terminal, const std::filesystem::path& file) {
    saved_ = ::dup(STDERR_FILENO);
    int fd = -1;
    if (terminal) {
      master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
        fd = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    } else {
      fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    ok_ = fd >= 0 && ::dup2(fd, STDERR_FILENO) >= 0 && ::isatty(STDERR_FILENO) == terminal;
    if (fd >= 0) ::close(fd);
  }
  ~ScopedStandardError() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return ok_; }

 private:
  int saved_ = -1, master_ = -1;
  bool ok_ = false;
};

// Sets or removes an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopNotification, TheSessionBusIsTheEnvironmentsOrTheRuntimeDirectorysSocket) {
  const ScratchDirectory scratch("notify");
  SilentSocket socket(scratch.dir / "bus");
  ASSERT_TRUE(socket.listening());
  const std::string runtime = scratch.dir.string();
  struct Case {
    std::optional<std::string> address, runtimeDir;
    std::string want;
  } const cases[] = {
      {"unix:path=/run/user/1000/bus", runtime, "unix:path=/run/user/1000/bus"},
      {std::nullopt, runtime, "unix:path=" + runtime + "/bus"},
      {"", runtime, "unix:path=" + runtime + "/bus"},
      {std::nullopt, "/nonexistent", ""},
      {std::nullopt, std::nullopt, ""},
      // a bus that would be started first: dbus-launch, an X11 program, at every exit
      {"autolaunch:", runtime, ""},
      {"unix:path=/nonexistent;autolaunch:", runtime, ""},
  };
  for (const Case& c : cases) {
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
    ScopedVariable dir("XDG_RUNTIME_DIR", c.runtimeDir);
    EXPECT_EQ(pc::SessionBusAddress(), c.want) << c.address.value_or("(unset)") << ", "
                                               << c.runtimeDir.value_or("(unset)");
  }
}

// A user at a terminal has read the line on standard error: only where that stream goes
// elsewhere (a program started from a menu) does the notification go out.
TEST(DesktopNotification, OnlyAUserWithoutATerminalIsNotified) {
  const ScratchDirectory scratch("notify");
  PrivateSessionBus bus(scratch.dir);
  ASSERT_TRUE(bus.started());
  ASSERT_TRUE(bus.StartNotificationService(ZED_NOTIFICATION_SERVICE));
  ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  {
    ScopedStandardError terminal(true, {});
    ASSERT_TRUE(terminal.ok());
    pc::NotifyUnlessAtTerminal("ZEDcells", "at a terminal", "body");
  }
  {
    ScopedStandardError file(false, scratch.dir / "errors");
    ASSERT_TRUE(file.ok());
    pc::NotifyUnlessAtTerminal("ZEDcells", "from the menu", "body");
  }
  ASSERT_TRUE(bus.WaitForNotifications(1));
  EXPECT_EQ(bus.Notifications(), std::vector<std::string>{"ZEDcells\tfrom the menu\tbody\tzedcells"});
}

}  // namespace
