// Writing the picture: Save As under a typed name, and Save over the picture's own file with
// the previous version kept as a backup. Every write goes to a temporary file beside the target,
// which replaces the target only once it is complete on the disk, so a failed write (a full
// disk, say) never costs the file that was there.
#include <filesystem>

#include "dos_byte_stream.h"
#include "dos_file.h"
#include "dos_path.h"
#include "entry_fields.h"
#include "erase_rename.h"
#include "file_command_steps.h"
#include "save_picture.h"
#include "picture_file.h"
#include "safe_write.h"
#include "textutil.h"

namespace zed {
namespace {

constexpr std::string_view kBackupExtension = ".BAK";

pc::FileWriter PictureWriter(const EditorState& s) {
  return [&s](pc::DosFile& file) {
    DosFileSink sink(file);
    WritePictureFile(sink, s.PictureGrid, s.PicWidth, s.PicHeight);
  };
}

// A backup's own backup would be the file itself: saving it with a backup would erase it.
bool IsBackupName(std::string_view fileName) {
  return fileName.size() >= kBackupExtension.size() &&
         textutil::UpperCase866(fileName.substr(fileName.size() - kBackupExtension.size())) ==
             kBackupExtension;
}

// The old backup goes, when there is one; false only when something stands under its name that
// cannot be erased (a directory, say). Erasing only what is there (rather than creating the name
// first so that the erase always finds a file) never leaves an empty backup behind should the
// program be killed in between.
bool RemoveOldBackup(const std::string& backup) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(pc::ResolveDosPath(backup), ec)))
    return true;
  return pc::EraseFile(backup);
}

}  // namespace

std::string BackupFileName(std::string_view fileName) {
  const std::size_t keep = fileName.size() > 4 ? fileName.size() - 4 : 0;
  return std::string(fileName.substr(0, keep)) + std::string(kBackupExtension);
}

bool SaveAs(EditorState& s) {
  if (!ReadNameField(s)) return false;
  const std::string name = s.WorkText + ".ZED";
  // An existing file of that name is replaced without asking and without a backup.
  if (!pc::ReplaceFile(name, PictureWriter(s))) {
    FailureBeep();
    ShowFileNameAgain(s);
    return false;
  }
  // Only now is the picture under the new name: over the echo, in colour 2.
  s.FileName = name;
  DrawFileName(s);
  return true;
}

bool SaveWithBackup(EditorState& s) {
  if (IsBackupName(s.FileName)) {
    FailureBeep();
    return false;
  }
  const std::string backup = BackupFileName(s.FileName);
  // The new picture is complete on the disk before the old backup goes and the file takes the
  // backup name; a failure up to the last step leaves the file itself where it was. The backup
  // is made a second name of the file, which the new picture then replaces in one rename, so
  // that at no moment (a crash, a kill) is there no picture under the file's name; only where
  // the file system has no such names does the file move to the backup name first. The file
  // itself gets the name, not a symbolic link standing for it: the link then leads to the new
  // picture.
  pc::FileReplacement replacement;
  if (!replacement.Write(s.FileName, PictureWriter(s)) || !RemoveOldBackup(backup) ||
      !(pc::LinkPath(replacement.target(), pc::ResolveDosPath(backup)) ||
        pc::RenamePath(replacement.target(), pc::ResolveDosPath(backup))) ||
      !replacement.PutInPlace()) {
    FailureBeep();
    return false;
  }
  return true;
}

}  // namespace zed
