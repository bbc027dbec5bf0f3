#include "dos/path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <utility>

#include "dos/dos_path.h"
#include "dos/link_rule.h"

namespace pc {
namespace {

// As the kernel's own limit on the links one lookup follows. A directory swapped for something
// else while the walk looked at it counts the same, so that no one can keep a walk going.
constexpr int kMaxDetours = 40;

// A directory on the way is held only as a place to start from: it needs no read permission,
// only the search permission the kernel's own walk needs.
#ifdef O_PATH
constexpr int kStartFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kStartFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

struct Step {
  std::string text;
  bool dosName;          // matched as DOS names match; else taken as spelt
  bool ofALink = false;  // a component of a link's text, not of the name given
};

DirectoryHandle OpenStart(const char* path) { return DirectoryHandle(::open(path, kStartFlags)); }

PlacedEntry Refused(OpenFailure why, int error) {
  PlacedEntry p;
  p.failure = why;
  p.error = error;
  return p;
}

PlacedEntry Refused(int error) { return Refused(OpenFailureOf(error), error); }

// The text of the link `name` in `dir`.
bool ReadLink(const DirectoryHandle& dir, const std::string& name, std::string& text) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dir.fd(), name.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      text = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The components of a link's text, in front of the steps still to go.
void PutLinkAhead(const std::string& text, std::deque<Step>& steps) {
  std::deque<Step> ahead;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/') {
      if (i > start) ahead.push_back({text.substr(start, i - start), false, true});
      start = i + 1;
    }
  }
  steps.insert(steps.begin(), ahead.begin(), ahead.end());
}

class Walk {
 public:
  Walk(DirectoryHandle start, std::filesystem::path shown, std::deque<Step> steps, WalkOptions o)
      : at_(std::move(start)), shown_(std::move(shown)), steps_(std::move(steps)), options_(o) {}

  PlacedEntry Run() {
    if (!at_.IsOpen()) return Refused(errno);
    while (!steps_.empty()) {
      Step step = std::move(steps_.front());
      steps_.pop_front();
      const bool last = steps_.empty();
      if (step.text == "." || step.text == "..") {
        // ".." leads to the parent of the directory reached, as in the kernel's walk.
        shown_ /= step.text;
        if (last) return Reached(step.text);
        if (step.text == ".." && !Enter(".."))
          return Refused(errno);
        continue;
      }
      const std::string name = step.dosName ? MatchDosEntry(at_, step.text) : step.text;
      struct stat st {};
      if (::fstatat(at_.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        if (error == ENOENT && last) return Reached(name);
        if (error == ENOENT && options_.makeDirectories && MakeDirectory(name)) {
          steps_.push_front({name, false, step.ofALink});
          continue;
        }
        return Refused(error);
      }
      if (S_ISLNK(st.st_mode) && (!last || options_.followLast)) {
        PlacedEntry refusal;
        if (!FollowLink(name, st, last && !step.ofALink, refusal)) return refusal;
        continue;
      }
      shown_ /= name;
      if (last) return Reached(name);
      if (Enter(name)) continue;
      const int error = errno;
      // What was a directory a moment ago is something else now (a link, say): looked at again.
      if ((error != ENOTDIR && error != ELOOP) || !S_ISDIR(st.st_mode) || ++detours_ > kMaxDetours)
        return Refused(error);
      shown_ = shown_.parent_path();
      steps_.push_front({name, false, step.ofALink});
    }
    // A name with no components at all (the root, or the base itself) is its directory.
    return Reached(".");
  }

 private:
  PlacedEntry Reached(const std::string& leaf) {
    PlacedEntry p;
    p.dir = at_;
    p.leaf = leaf;
    p.path = shown_;
    return p;
  }

  bool Enter(const std::string& name) {
    DirectoryHandle next(::openat(at_.fd(), name.c_str(), kStartFlags | O_NOFOLLOW));
    if (!next.IsOpen()) return false;
    at_ = std::move(next);
    return true;
  }

  bool MakeDirectory(const std::string& name) {
    if (++detours_ > kMaxDetours) return false;
    return ::mkdirat(at_.fd(), name.c_str(), 0700) == 0 || errno == EEXIST;
  }

  // Judges the link `name` of the directory reached and puts where it leads in front of the
  // steps to go. A link can only be replaced by its owner or the directory's (the sticky bit
  // keeps everyone else from removing it), and the rule follows only theirs, so the link read
  // is the link judged.
  bool FollowLink(const std::string& name, const struct stat& link, bool isTheName,
                  PlacedEntry& refusal) {
    if (++detours_ > kMaxDetours) {
      refusal = Refused(ELOOP);
      return false;
    }
    struct stat dir {};
    if (!at_.Status(dir)) {
      refusal = Refused(errno);
      return false;
    }
    if (!LinkMayBeFollowed(link.st_uid, dir, ::geteuid())) {
      refusal = Refused(isTheName ? OpenFailure::ForeignLink : OpenFailure::ForeignLinkOnTheWay, 0);
      return false;
    }
    std::string text;
    if (!ReadLink(at_, name, text)) {
      refusal = Refused(errno);
      return false;
    }
    if (text.empty()) {
      refusal = Refused(ENOENT);
      return false;
    }
    if (text.front() == '/') {
      at_ = OpenStart("/");
      shown_ = "/";
      if (!at_.IsOpen()) {
        refusal = Refused(errno);
        return false;
      }
    }
    PutLinkAhead(text, steps_);
    return true;
  }

  DirectoryHandle at_;
  std::filesystem::path shown_;
  std::deque<Step> steps_;
  WalkOptions options_;
  int detours_ = 0;
};

// Where a walk of `path` starts (the root, or the current directory), with the components to
// walk from there.
DirectoryHandle StartOf(const std::filesystem::path& path, std::deque<Step>& steps) {
  for (const std::filesystem::path& part : path.relative_path())
    if (!part.empty()) steps.push_back({part.string(), false});
  return OpenStart(path.is_absolute() ? "/" : ".");
}

std::filesystem::path ShownStart(const std::filesystem::path& path) {
  return path.is_absolute() ? std::filesystem::path("/") : std::filesystem::path();
}

}  // namespace

PlacedEntry PlaceDosName(const std::filesystem::path& base, std::string_view name,
                         WalkOptions options) {
  std::deque<Step> steps;
  const std::filesystem::path from = !name.empty() && IsDosSeparator(name.front()) ? "/" : base;
  DirectoryHandle start = StartOf(from, steps);
  for (std::string_view component : DosNameComponents(name))
    steps.push_back({std::string(component), true});
  return Walk(std::move(start), ShownStart(from), std::move(steps), options).Run();
}

PlacedEntry PlacePath(const std::filesystem::path& path, WalkOptions options) {
  std::deque<Step> steps;
  DirectoryHandle start = StartOf(path, steps);
  return Walk(std::move(start), ShownStart(path), std::move(steps), options).Run();
}

OpenedEntry OpenByRule(const std::filesystem::path& base, std::string_view name, int flags,
                       mode_t mode) {
  for (int tries = 0; tries < kMaxDetours; ++tries) {
    const PlacedEntry placed = PlaceDosName(base, name);
    if (!placed.ok()) return {-1, placed.failure, placed.error};
    const int fd = ::openat(placed.dir.fd(), placed.leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return {fd};
    const int error = errno;
    // The entry became a link after the walk had looked at it: walked again, to judge the link.
    if (error != ELOOP) return {-1, OpenFailureOf(error), error};
  }
  return {-1, OpenFailure::TooManyLinks, ELOOP};
}

}  // namespace pc
