#include "editor/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "editor/unsaved_changes.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
#include "platform/codepage.h"
#include "platform/desktop.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/open_failure.h"
#include "platform/dos/path_walk.h"
#include "platform/dos/safe_write.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

namespace fs = std::filesystem;

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Drops a last "-DIGITS" from `name`; false when it has none.
bool DropNumber(std::string_view& name) {
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(dash + 1))) return false;
  name = name.substr(0, dash);
  return true;
}

bool EndsInMoment(std::string_view name) {
  if (name.size() < 16 || name[name.size() - 16] != '-' || name[name.size() - 7] != '-') return false;
  return AllDigits(name.substr(name.size() - 15, 8)) && AllDigits(name.substr(name.size() - 6));
}

// Only files of the recovery name form are listed and pruned: whatever else someone put in the
// directory stays. The form ends in "-YYYYMMDD-HHMMSS-PID.ZED", or "-YYYYMMDD-HHMMSS-PID-N.ZED"
// for the second and later picture one process keeps within one second.
bool IsRecoveryFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".ZED";
  if (name.size() < kExtension.size() || !name.ends_with(kExtension)) return false;
  name.remove_suffix(kExtension.size());
  if (!DropNumber(name)) return false;
  if (EndsInMoment(name)) return true;
  return DropNumber(name) && EndsInMoment(name);
}

// Takes the first free one of the picture's recovery names in the store ("NAME.ZED", then
// "NAME-2.ZED" and so on) by creating it, empty and for the owner only, where nothing stands:
// the picture is then put in place over its own empty file, and no other picture kept at the
// same moment can take the name. One process keeps two pictures within a second in the
// browser's page (it runs the editor again in the same module, whose process id never
// changes), and another process may share the process id in a namespace of its own. Empty,
// with `why`, when no name can be taken. `dir` is the store's path, for what a user reads.
std::string ReserveRecoveryName(const pc::DirectoryHandle& store, const fs::path& dir,
                                const std::string& name, std::string& why) {
  constexpr int kMostNames = 1000;
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string extension = name.substr(name.size() - 4);
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + extension;
    const fs::path path = dir / pc::Cp866ToUtf8(candidate);
    const int fd = ::openat(store.fd(), pc::Cp866ToUtf8(candidate).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) {
      why = path.string() + ": " + pc::ErrnoText(errno);
      return {};
    }
  }
  why = (dir / pc::Cp866ToUtf8(name)).string() + ": it and its " + std::to_string(kMostNames - 1) +
        " numbered names are taken";
  return {};
}

// Why the store at `dir` cannot be opened as it stands, by what the open said.
std::string WhyNoStore(const fs::path& dir, const pc::DirectoryHandle& parent, const std::string& leaf,
                       int error) {
  struct stat there {};
  if (::fstatat(parent.fd(), leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(there.st_mode)) return dir.string() + ": is a symbolic link; not followed";
    if (!S_ISDIR(there.st_mode)) return dir.string() + ": not a directory";
  }
  return dir.string() + ": " + pc::ErrnoText(error);
}

void Prune(const pc::DirectoryHandle& store, const fs::path& dir) {
  const std::vector<RecoveredPicture> all = ListRecovered(store, dir);
  for (std::size_t i = kRecoveryKept; i < all.size(); ++i)
    ::unlinkat(store.fd(), all[i].path.filename().c_str(), 0);
}

std::string LocalDate(std::chrono::system_clock::time_point written) {
  const std::time_t t = std::chrono::system_clock::to_time_t(written);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

fs::path RecoveryDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && fs::path(state).is_absolute()) return fs::path(state) / "zedcells";
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return fs::path(home) / ".local" / "state" / "zedcells";
}

RecoveryStore OpenRecoveryStore(const fs::path& dir, bool make) {
  RecoveryStore store;
  if (dir.empty()) {
    store.why = "neither XDG_STATE_HOME nor HOME names a directory";
    return store;
  }
  // The directories above are walked by the rule for links in shared directories; the store
  // itself is never a link, not even the user's own: what it leads to could be anyone's.
  const pc::PlacedEntry at = pc::PlacePath(dir, {.followLast = false, .makeDirectories = make});
  if (!at.ok()) {
    if (!make && at.failure == pc::OpenFailure::NoSuchFile) return store;
    store.why = dir.string() + ": " + pc::WhyNotReadable(at.failure, at.error);
    return store;
  }
  // A directory already there is fine however mkdir says so: the browser's file system answers
  // EINVAL, not EEXIST, for its root.
  const int madeError = make && ::mkdirat(at.dir.fd(), at.leaf.c_str(), 0700) != 0 ? errno : 0;
  const int fd = ::openat(at.dir.fd(), at.leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (!make && error == ENOENT) return store;
    store.why = WhyNoStore(dir, at.dir, at.leaf, error == ENOENT && madeError != 0 ? madeError : error);
    return store;
  }
  pc::DirectoryHandle handle(fd);
  struct stat st {};
  if (!handle.Status(st)) {
    store.why = dir.string() + ": " + pc::ErrnoText(errno);
    return store;
  }
  if (st.st_uid != ::geteuid()) {
    store.why = dir.string() + ": the directory belongs to another user";
    return store;
  }
  // The pictures are the user's alone, whatever the directory's mode was: made private, on the
  // directory itself, before anything is written into it or read from it.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    store.why = dir.string() + ": other users may open the directory, and it cannot be made private (" +
                pc::ErrnoText(errno) + ")";
    return store;
  }
  store.dir = std::move(handle);
  return store;
}

std::vector<RecoveredPicture> ListRecovered(const pc::DirectoryHandle& store, const fs::path& dir) {
  std::vector<RecoveredPicture> found;
  for (const std::string& name : store.Entries()) {
    struct stat st {};
    if (!IsRecoveryFileName(name) ||
        ::fstatat(store.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    const auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    found.push_back({dir / name, written});
  }
  std::sort(found.begin(), found.end(), [](const RecoveredPicture& a, const RecoveredPicture& b) {
    if (a.written != b.written) return a.written > b.written;
    return a.path.filename() > b.path.filename();
  });
  return found;
}

std::vector<RecoveredPicture> ListRecovered(const fs::path& dir) {
  const RecoveryStore store = OpenRecoveryStore(dir, false);
  if (!store.dir.IsOpen()) return {};
  return ListRecovered(store.dir, dir);
}

std::string RecoveryFileName(std::string_view fileName, std::time_t when, long pid) {
  std::string stem(pc::DosFileOwnName(fileName));
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  stem = stem.empty() ? std::string("UNTITLED") : textutil::UpperCase866(stem);
  std::tm local{};
  localtime_r(&when, &local);
  char moment[32];
  std::strftime(moment, sizeof moment, "-%Y%m%d-%H%M%S-", &local);
  return stem + moment + std::to_string(pid) + ".ZED";
}

KeepResult KeepRecoveryFile(const EditorState& s, const fs::path& dir) {
  KeepResult result;
  const RecoveryStore store = OpenRecoveryStore(dir, true);
  if (!store.dir.IsOpen()) {
    result.why = store.why;
    return result;
  }
  const std::string name = ReserveRecoveryName(
      store.dir, dir, RecoveryFileName(s.FileName, std::time(nullptr), ::getpid()), result.why);
  if (name.empty()) return result;
  pc::PlacedEntry where;
  where.dir = store.dir;
  where.leaf = pc::Cp866ToUtf8(name);
  where.path = dir / where.leaf;
  pc::FileReplacement replacement;
  const bool written = replacement.Write(where, [&s](pc::DosFile& file) {
    picture::DosFileSink sink(file);
    picture::WritePictureFile(sink, s.PictureGrid, s.PicWidth, s.PicHeight);
  }, pc::NewFileAccess::OwnerOnly);
  if (!written || !replacement.PutInPlace()) {
    ::unlinkat(store.dir.fd(), where.leaf.c_str(), 0);  // the empty file that held the name
    result.why = where.path.string() + ": the file could not be written";
    return result;
  }
  result.kept = replacement.target();
  Prune(store.dir, dir);
  return result;
}

void KeepUnsavedPicture(const EditorState& s) {
  if (!HasUnsavedChanges(s)) return;
  const KeepResult kept = KeepRecoveryFile(s, RecoveryDirectory());
  if (kept.kept.empty()) {
    pc::WriteErrorLine("ZEDcells: the unsaved picture could not be kept: " + kept.why);
    return;
  }
  pc::WriteErrorLine("ZEDcells: the unsaved picture is kept in " + kept.kept.string() +
                     "; open it again with: ZEDcells --recover");
}

bool ListRecoveredPictures() {
  const fs::path dir = RecoveryDirectory();
  const RecoveryStore store = OpenRecoveryStore(dir, false);
  if (!store.why.empty()) {
    pc::WriteErrorLine("ZEDcells: " + store.why);
    return false;
  }
  if (!store.dir.IsOpen()) return true;  // nothing kept yet
  bool written = true;
  for (const RecoveredPicture& p : ListRecovered(store.dir, dir))
    written = pc::WriteOutputLine(LocalDate(p.written) + "  " + p.path.string()) && written;
  if (!written) pc::WriteErrorLine("ZEDcells: the list of recovered pictures could not be written");
  return written;
}

}  // namespace zed::editor
