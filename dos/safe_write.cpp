#include "dos/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/files_kept.h"

namespace pc {
namespace {

constexpr int kMaxNameTries = 100;

mode_t ModeOfNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Temporaries of `target` are named "." + its name + "." + the process id + "." + a count +
// ".tmp".
std::string TemporaryStem(const std::string& target) { return "." + target + "."; }

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A process killed while it wrote (or the machine going down) leaves its temporary behind; the
// next write of the same target removes those whose process is gone. Those of a process still
// running (another editor writing the same file) are left alone.
void RemoveStaleTemporaries(const DirectoryHandle& dir, const std::string& target) {
  const std::string stem = TemporaryStem(target);
  for (const std::string& name : dir.Entries()) {
    if (!name.starts_with(stem) || !name.ends_with(".tmp")) continue;
    const std::string_view rest =
        std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !AllDigits(rest.substr(0, dot)) ||
        !AllDigits(rest.substr(dot + 1)))
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dot)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlinkat(dir.fd(), name.c_str(), 0);
  }
}

// A fresh temporary beside `target` in `dir`, open for writing; its name, empty when none can be
// created.
std::string CreateTemporary(const DirectoryHandle& dir, const std::string& target, DosFile& file) {
  static unsigned counter = 0;
  const std::string stem = TemporaryStem(target) + std::to_string(::getpid()) + ".";
  for (int i = 0; i < kMaxNameTries; ++i) {
    const std::string candidate = stem + std::to_string(counter++) + ".tmp";
    if (file.CreateNewIn(dir, candidate)) return candidate;
    if (errno != EEXIST) break;
  }
  return {};
}

// The DOS read-only attribute is a mode without any write bit: refused even where the system
// would let the user (root) write. Otherwise the system's own verdict for this user.
bool MayReplace(const DirectoryHandle& dir, const std::string& leaf, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return false;
  return ::faccessat(dir.fd(), leaf.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::filesystem::path FileReplacement::temporary() const { return target_.parent_path() / temporary_; }

// The temporary takes the place of `existing` (null for a new file): its owner and group first,
// then its mode, as a change of owner clears the set-id bits. Both are set on the open file, not
// through its name, which another user could replace with a link in a directory anyone may
// write to. A file that would pass to another user (only root can give one away) is not
// replaced at all; the group is kept where the user may give the file that group, as a user may
// always save a file of their own.
bool FileReplacement::KeepOwnerAndMode(DosFile& file, const struct stat* existing,
                                       NewFileAccess access) {
  const bool ownerOnly = access == NewFileAccess::OwnerOnly;
  if (existing == nullptr) return file.SetMode(ownerOnly ? 0600 : ModeOfNewFile());
  uid_t owner = 0;
  gid_t group = 0;
  if (!file.Owner(owner, group)) return false;
  if ((owner != existing->st_uid || group != existing->st_gid) &&
      !file.SetOwner(existing->st_uid, existing->st_gid) && owner != existing->st_uid) {
    refusal_ = WriteRefusal::OwnerNotKept;
    return false;
  }
  return file.SetMode(ownerOnly ? 0600 : existing->st_mode & 07777);
}

bool FileReplacement::Write(const PlacedEntry& where, const FileWriter& write,
                            NewFileAccess access) {
  if (!TakePlace(where)) return false;
  target_ = where.path;
  struct stat existing {};
  const bool exists = ::fstatat(dir_.fd(), leaf_.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  // Renaming over a directory, a device or a pipe would not write it but do away with it. A link
  // there now came after the walk had followed the one it found: not written through unjudged.
  if (exists && !S_ISREG(existing.st_mode)) return Refuse(WriteRefusal::NotAFile);
  if (exists && !MayReplace(dir_, leaf_, existing)) return Refuse(WriteRefusal::ReadOnly);

  RemoveStaleTemporaries(dir_, leaf_);
  DosFile file;
  temporary_ = CreateTemporary(dir_, leaf_, file);
  if (temporary_.empty()) return Refuse(WriteRefusal::Failed, errno);

  write(file);
  bool ok = file.Sync();
  const bool kept = KeepOwnerAndMode(file, exists ? &existing : nullptr, access);
  const int keepError = kept ? 0 : errno;
  ok = file.Close() && ok;
  if (!ok) return Refuse(WriteRefusal::Failed, file.failureError());
  if (!kept)
    return Refuse(refusal_ == WriteRefusal::None ? WriteRefusal::Failed : refusal_, keepError);
  return true;
}

bool FileReplacement::PutInPlace() {
  if (!IsPending()) return false;
  if (::renameat(dir_.fd(), temporary_.c_str(), dir_.fd(), leaf_.c_str()) != 0)
    return Refuse(WriteRefusal::Failed, errno);
  temporary_.clear();
  dir_.Sync();
  return StorageKeepsFiles() || Refuse(WriteRefusal::Failed);
}

void FileReplacement::Discard() {
  if (!IsPending()) return;
  ::unlinkat(dir_.fd(), temporary_.c_str(), 0);
  temporary_.clear();
}

}  // namespace pc
