#include "platform/dos/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/dos/files_kept.h"
#include "platform/dos/link_rule.h"
#include "platform/dos/working_directory.h"

namespace pc {
namespace {

constexpr int kMaxNameTries = 100;

mode_t ModeOfNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Syncs the directory so that a rename made in it survives a crash; a file system that cannot
// sync directories loses nothing more than before.
void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporaries of `target` are named "." + its name + "." + the process id + "." + a count +
// ".tmp".
std::string TemporaryStem(const std::filesystem::path& target) {
  std::string stem(1, '.');
  stem += target.filename().string();
  stem += '.';
  return stem;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A process killed while it wrote (or the machine going down) leaves its temporary behind; the
// next write of the same target removes those whose process is gone. Those of a process still
// running (another editor writing the same file) are left alone.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string stem = TemporaryStem(target);
  std::error_code ec;
  const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) continue;
    const std::string_view rest =
        std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) ||
        !AllDigits(rest.substr(dot + 1)))
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dot)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
  }
}

// A fresh temporary beside `target`, open for writing; empty when none can be created.
std::filesystem::path CreateTemporary(const std::filesystem::path& target, DosFile& file) {
  static unsigned counter = 0;
  std::string stem = TemporaryStem(target);
  stem += std::to_string(::getpid());
  stem += '.';
  for (int i = 0; i < kMaxNameTries; ++i) {
    const std::filesystem::path candidate =
        target.parent_path() / (stem + std::to_string(counter++) + ".tmp");
    if (file.CreateNew(candidate)) return candidate;
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Write(std::string_view name, const FileWriter& write) {
  return Write(WorkingDirectory(), name, write);
}

// The DOS read-only attribute is a mode without any write bit: refused even where the system
// would let the user (root) write. Otherwise the system's own verdict for this user.
static bool MayReplace(const std::filesystem::path& file, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return false;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

bool FileReplacement::Refuse(WriteRefusal why, int error) {
  Discard();
  refusal_ = why;
  error_ = error;
  return false;
}

// The temporary takes the place of `existing` (null for a new file): its owner and group first,
// then its mode, as a change of owner clears the set-id bits. Both are set on the open file, not
// through its name, which another user could replace with a link in a directory anyone may
// write to. A file that would pass to another user (only root can give one away) is not
// replaced at all; the group is kept where the user may give the file that group, as a user may
// always save a file of their own.
bool FileReplacement::KeepOwnerAndMode(DosFile& file, const struct stat* existing) {
  if (existing == nullptr) return file.SetMode(ModeOfNewFile());
  uid_t owner = 0;
  gid_t group = 0;
  if (!file.Owner(owner, group)) return false;
  if ((owner != existing->st_uid || group != existing->st_gid) &&
      !file.SetOwner(existing->st_uid, existing->st_gid) && owner != existing->st_uid) {
    refusal_ = WriteRefusal::OwnerNotKept;
    return false;
  }
  return file.SetMode(existing->st_mode & 07777);
}

bool FileReplacement::Write(const std::filesystem::path& base, std::string_view name,
                            const FileWriter& write) {
  Discard();
  refusal_ = WriteRefusal::None;
  error_ = 0;
  const std::optional<std::filesystem::path> target = FollowLinksByRule(ResolveDosPath(base, name));
  if (!target) return Refuse(WriteRefusal::ForeignLink);
  target_ = *target;
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  // Renaming over a directory, a device or a pipe would not write it but do away with it.
  if (exists && !S_ISREG(existing.st_mode)) return Refuse(WriteRefusal::NotAFile);
  if (exists && !MayReplace(target_, existing)) return Refuse(WriteRefusal::ReadOnly);

  RemoveStaleTemporaries(target_);
  DosFile file;
  const std::filesystem::path temporary = CreateTemporary(target_, file);
  if (temporary.empty()) return Refuse(WriteRefusal::Failed, errno);
  temporary_ = temporary;

  write(file);
  bool ok = file.Sync();
  const bool kept = KeepOwnerAndMode(file, exists ? &existing : nullptr);
  const int keepError = kept ? 0 : errno;
  ok = file.Close() && ok;
  if (!ok) return Refuse(WriteRefusal::Failed, file.failureError());
  if (!kept)
    return Refuse(refusal_ == WriteRefusal::None ? WriteRefusal::Failed : refusal_, keepError);
  return true;
}

bool FileReplacement::PutInPlace() {
  if (!IsPending()) return false;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    return Refuse(WriteRefusal::Failed, errno);
  temporary_.clear();
  SyncDirectory(target_.parent_path());
  return StorageKeepsFiles() || Refuse(WriteRefusal::Failed);
}

void FileReplacement::Discard() {
  if (!IsPending()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool ReplaceFile(std::string_view name, const FileWriter& write) {
  return ReplaceFile(WorkingDirectory(), name, write);
}

bool ReplaceFile(const std::filesystem::path& base, std::string_view name,
                 const FileWriter& write) {
  FileReplacement replacement;
  return replacement.Write(base, name, write) && replacement.PutInPlace();
}

}  // namespace pc
