#pragma once
// Parts of a test run as another user, for what the system decides by who asks: links in shared
// directories, files of other users, permissions. Only root can switch users; a test asks
// CanSwitchUsers() first and skips with a message otherwise. The users are plain numeric ids
// with no account behind them: the kernel needs nothing more, and no system file changes.
#include <fcntl.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Two ordinary users: the one whose files are at stake, and one who plants things for them.
inline constexpr uid_t kVictimUid = 47101;
inline constexpr uid_t kPlanterUid = 47102;

inline bool CanSwitchUsers() { return ::geteuid() == 0; }

namespace other_user_detail {

// In the child: the user's id, its group of the same number and no other group.
inline bool BecomeUser(uid_t uid) {
  if (uid == ::geteuid()) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(uid)) == 0 &&
         ::setuid(uid) == 0;
}

inline std::string ReadAll(int fd) {
  std::string all;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return all;
    all.append(buffer, static_cast<std::size_t>(n));
  }
}

inline int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace other_user_detail

// Runs `body` in a child process as `uid` (0: as root, unchanged) and hands back what it
// returned; nothing when the child could not become the user or did not end normally.
inline std::optional<std::string> RunAsUser(uid_t uid, const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(fds[0]);
    if (!other_user_detail::BecomeUser(uid)) ::_exit(99);
    const std::string result = body();
    std::size_t done = 0;
    while (done < result.size()) {
      const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
      if (n <= 0) ::_exit(98);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result = other_user_detail::ReadAll(fds[0]);
  ::close(fds[0]);
  if (other_user_detail::WaitFor(child) != 0) return std::nullopt;
  return result;
}

// Whether `uid` may reach `path` with access `mode` (R_OK, X_OK, ...): a scratch directory or
// a built program below a private directory (a checkout in /root, say) is out of its reach.
inline bool UserCanReach(uid_t uid, const std::filesystem::path& path, int mode) {
  const auto r = RunAsUser(uid, [&] { return std::string(::access(path.c_str(), mode) == 0 ? "y" : "n"); });
  return r && *r == "y";
}

// A copy of the program at `path` in `dir`, which the user can reach, for a build below a
// directory the user cannot enter; the path of the copy.
inline std::filesystem::path CopyForUser(const std::filesystem::path& path,
                                         const std::filesystem::path& dir) {
  const std::filesystem::path copy = dir / path.filename();
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms(0755));
  return copy;
}

// Readies the scratch directory `dir` for a program that `uid` runs through `setpriv`: the
// directory opened to the user and a copy of `program` in dir/bin, whose path goes to `copy`.
// Why it cannot be done (the test then skips with it), or nothing.
inline std::optional<std::string> ProgramForUser(uid_t uid, const std::filesystem::path& dir,
                                                 const std::filesystem::path& program,
                                                 const char* setpriv, std::string& copy) {
  if (::access(setpriv, X_OK) != 0) return std::string(setpriv) + " is needed to change users";
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  if (!UserCanReach(uid, dir, X_OK))
    return "an ordinary user cannot reach " + dir.string() + " (a private TMPDIR?)";
  std::filesystem::create_directory(dir / "bin");
  copy = CopyForUser(program, dir / "bin").string();
  return std::nullopt;
}

struct ProgramRun {
  int code = -1;  // exit code, 128 + signal, or -1 when it could not be started as the user
  std::string err;
};

// Runs the program at `path` as `uid` in `directory`, with its standard error captured.
inline ProgramRun RunProgramAsUser(uid_t uid, const std::string& path,
                                   const std::vector<std::string>& args,
                                   const std::filesystem::path& directory) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::dup2(fds[1], 2);
    if (::chdir(directory.c_str()) != 0 || !other_user_detail::BecomeUser(uid)) ::_exit(127);
    ::execv(path.c_str(), pointers.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  ProgramRun run;
  run.err = other_user_detail::ReadAll(fds[0]);
  ::close(fds[0]);
  run.code = other_user_detail::WaitFor(child);
  return run;
}

}  // namespace testing_support
