#pragma once
// Replacing a file without ever leaving it half written: the new content goes to a temporary
// file in the target's directory, is flushed to the disk and closed, and only then renamed over
// the target. Whatever fails, the temporary is removed and the target is as it was.
//
// An existing target keeps its permission bits and its owner. A target that is a symbolic link
// is written through: the link stays and the file it points to is replaced, unless that link,
// or any other on the way, lies in a shared directory and belongs to someone else (link_rule.h,
// path_walk.h). Refused as well, with nothing written: anything but a regular file standing
// where the target should be (a directory, a device such as /dev/full); a file the user may not
// write, or one without any write permission (the read-only attribute, which holds for root
// too); a file whose owner the new one could not keep, which would otherwise pass to the user
// who saves it. Names are DOS names (dos_path.h).
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "dos/directory_handle.h"
#include "dos/dos_file.h"
#include "dos/path_walk.h"

namespace pc {

// Fills the file, open for writing; what it writes is checked when the file is closed.
using FileWriter = std::function<void(DosFile&)>;

// Why a replacement did not happen, for a program that says so.
enum class WriteRefusal {
  None,
  ForeignLink,   // a link another user owns in a shared directory
  NotAFile,      // a directory, a device, a pipe where the file should be
  ReadOnly,      // the user may not write the file, or it has no write permission at all
  OwnerNotKept,  // the file belongs to another user, and the new one could not
  InUse,         // another program has the file open and does not let it be replaced (Windows)
  Failed,        // the directory is missing or not writable, a write or the rename failed
};

// Who may read and write a file the replacement creates: as the user's umask has it, or the
// user alone (for what no one else should see, whatever the umask). On Windows a new file takes
// the access its directory passes on, either way.
enum class NewFileAccess { Usual, OwnerOnly };

// The two steps taken apart, for a command that must do something between them (a backup
// rename, say). Destroying it before PutInPlace discards the temporary.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Step one: settles the target (the name walked, every link on the way followed by the
  // rule: path_walk.h), writes the temporary beside it with `write`, flushes it to the disk and
  // closes it. False, and no temporary left, when the target is refused (above), its directory
  // is missing, the temporary cannot be created, or any write, flush or close fails; refusal()
  // then says which. A replacement already pending is discarded first.
  bool Write(std::string_view name, const FileWriter& write);  // below the machine's directory
  bool Write(const std::filesystem::path& base, std::string_view name, const FileWriter& write);
  // The same for a target already found; the temporary is made, and renamed, in its directory.
  bool Write(const PlacedEntry& where, const FileWriter& write,
             NewFileAccess access = NewFileAccess::Usual);

  // Step two: renames the temporary over the target settled in step one (which need not exist
  // any more). False when nothing is pending or the rename fails; the temporary is removed then.
  // False too when the program's host cannot keep the file (the browser's storage refused it).
  bool PutInPlace();

  // Removes a pending temporary; the target is not touched.
  void Discard();

  bool IsPending() const { return !temporary_.empty(); }
  // Why the last Write or PutInPlace failed; None after a success.
  WriteRefusal refusal() const { return refusal_; }
  // The system's error number behind a refusal, where the system refused (a directory the user
  // may not write to, a full disk); 0 otherwise.
  int error() const { return error_; }
  // The file the replacement lands on, as found, and the temporary while one is pending.
  const std::filesystem::path& target() const { return target_; }
  std::filesystem::path temporary() const;
  // The target's directory, held open, and the target's name in it.
  const DirectoryHandle& directory() const { return dir_; }
  const std::string& leaf() const { return leaf_; }

 private:
  DirectoryHandle dir_;
  std::string leaf_;
  std::filesystem::path target_;
  std::string temporary_;  // its name in dir_
  WriteRefusal refusal_ = WriteRefusal::None;
  int error_ = 0;

  bool Refuse(WriteRefusal why, int error = 0);
  // A write's first step on every system: what an earlier one left discarded, then the walk's
  // verdict; true with the directory and name taken when the walk found the place.
  bool TakePlace(const PlacedEntry& where);
  bool KeepOwnerAndMode(DosFile& file, const struct stat* existing, NewFileAccess access);
};

// Both steps in one call: true only when the target holds the new content.
bool ReplaceFile(std::string_view name, const FileWriter& write);
bool ReplaceFile(const std::filesystem::path& base, std::string_view name, const FileWriter& write);

}  // namespace pc
