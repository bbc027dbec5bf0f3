#pragma once
// A D-Bus session bus of a test's own (dbus-daemon on a socket in a scratch directory, nothing
// activated), and optionally the test notification service on it, which writes each
// notification it takes to a log. Both end with the object.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class PrivateSessionBus {
 public:
  // `dir` holds the bus's socket, its configuration and the service's log.
  explicit PrivateSessionBus(const std::filesystem::path& dir) : dir_(dir) {
    std::ofstream(dir_ / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path=" << Socket().string() << "</listen>"
           "<auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    daemon_ = Spawn({"dbus-daemon", "--config-file=" + (dir_ / "bus.conf").string(), "--nofork", "--nopidfile",
                     "--syslog-only"});
    started_ = daemon_ > 0 && WaitFor([this] { return IsSocket(Socket()); });
  }
  ~PrivateSessionBus() {
    Stop(service_);
    Stop(daemon_);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  bool started() const { return started_; }
  std::string Address() const { return "unix:path=" + Socket().string(); }

  // Starts the test notification service (the program at `path`); true once it owns its name.
  bool StartNotificationService(const std::string& path) {
    service_ = Spawn({path, Address(), Log().string()});
    return service_ > 0 && WaitFor([this] { return std::filesystem::exists(Log()); });
  }
  // One line per notification taken: app name, summary, body and the desktop-entry hint, tab
  // separated; the first line says the service is ready.
  std::vector<std::string> Notifications() const {
    std::ifstream in(Log());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line != "ready") lines.push_back(line);
    return lines;
  }
  // Until `count` notifications have come (the program that sends one may already have ended).
  bool WaitForNotifications(std::size_t count) const {
    return WaitFor([&] { return Notifications().size() >= count; });
  }

 private:
  std::filesystem::path Socket() const { return dir_ / "bus"; }
  std::filesystem::path Log() const { return dir_ / "notifications.log"; }

  static bool IsSocket(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }
  template <typename Done>
  static bool WaitFor(Done done) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
  }
  static void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }

  std::filesystem::path dir_;
  pid_t daemon_ = -1;
  pid_t service_ = -1;
  bool started_ = false;
};

}  // namespace testing_support
