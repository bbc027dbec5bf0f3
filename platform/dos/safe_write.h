#pragma once
// Replacing a file without ever leaving it half written: the new content goes to a temporary
// file in the target's directory, is flushed to the disk and closed, and only then renamed over
// the target. Whatever fails, the temporary is removed and the target is as it was.
//
// An existing target keeps its permission bits. A target that is a symbolic link is written
// through: the link stays and the file it points to is replaced. Anything but a regular file
// standing where the target should be (a directory, a device such as /dev/full) is refused.
// Names are DOS names (dos_path.h).
#include <filesystem>
#include <functional>
#include <string_view>

#include "dos_file.h"

namespace pc {

// Fills the file, open for writing; what it writes is checked when the file is closed.
using FileWriter = std::function<void(DosFile&)>;

// The two steps taken apart, for a command that must do something between them (a backup
// rename, say). Destroying it before PutInPlace discards the temporary.
class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Step one: settles the target (the name resolved, a symbolic link followed), writes the
  // temporary beside it with `write`, flushes it to the disk and closes it. False, and no
  // temporary left, when the target is not a regular file, its directory is missing, the temporary
  // cannot be created, or any write, flush or close fails. A replacement already pending is
  // discarded first.
  bool Write(std::string_view name, const FileWriter& write);  // below the machine's directory
  bool Write(const std::filesystem::path& base, std::string_view name, const FileWriter& write);

  // Step two: renames the temporary over the target settled in step one (which need not exist
  // any more). False when nothing is pending or the rename fails; the temporary is removed then.
  // False too when the program's host cannot keep the file (the browser's storage refused it).
  bool PutInPlace();

  // Removes a pending temporary; the target is not touched.
  void Discard();

  bool IsPending() const { return !temporary_.empty(); }
  // The file the replacement lands on, and the temporary while one is pending.
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
};

// Both steps in one call: true only when the target holds the new content.
bool ReplaceFile(std::string_view name, const FileWriter& write);
bool ReplaceFile(const std::filesystem::path& base, std::string_view name, const FileWriter& write);

}  // namespace pc
