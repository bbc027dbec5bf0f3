// Writing the picture: Save As under a typed name, and Save over the picture's own file with
// the previous version kept as a backup. Every write goes to a temporary file beside the target,
// which replaces the target only once it is complete on the disk, so a failed write (a full
// disk, say) never costs the file that was there.
#include <string>
#include <string_view>

#include "dos/directory_handle.h"
#include "dos/dos_file.h"
#include "dos/erase_rename.h"
#include "dos/path_walk.h"
#include "dos/safe_write.h"
#include "dos/working_directory.h"
#include "editor/announcements.h"
#include "editor/backup_name.h"
#include "editor/entry_fields.h"
#include "editor/file_command_steps.h"
#include "editor/save_picture.h"
#include "editor/unsaved_changes.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"

namespace zed::editor {
namespace {

pc::FileWriter PictureWriter(const EditorState& s) {
  return [&s](pc::DosFile& file) {
    picture::DosFileSink sink(file);
    picture::WritePictureFile(sink, s.PictureGrid, s.PicWidth, s.PicHeight);
  };
}

// The old backup goes, when there is one; false only when something stands under its name that
// cannot be erased (a directory, another user's file in a shared directory). Erasing only what
// is there (rather than creating the name first so that the erase always finds a file) never
// leaves an empty backup behind should the program be killed in between.
bool RemoveOldBackup(const pc::DirectoryHandle& dir, const std::string& backup) {
  return pc::EraseEntryIfThere(dir, backup);
}

// The file takes the backup name: as a second name where the file system has them, else by
// moving there. What was done, to take it back.
enum class BackupMade { None, SecondName, Moved };

BackupMade MakeBackup(const pc::DirectoryHandle& dir, const std::string& file,
                      const std::string& backup) {
  if (pc::LinkEntry(dir, file, backup)) return BackupMade::SecondName;
  if (pc::RenameEntry(dir, file, backup)) return BackupMade::Moved;
  return BackupMade::None;
}

void TakeBackBackup(BackupMade made, const pc::DirectoryHandle& dir, const std::string& file,
                    const std::string& backup) {
  if (made == BackupMade::SecondName) (void)pc::EraseEntryIfThere(dir, backup);
  if (made == BackupMade::Moved) (void)pc::RenameEntry(dir, backup, file);
}

// Whether `backup` of `dir` is the very entry the picture's name stands for (a link of that
// name, say, which led to the file).
bool IsTheNameItself(const pc::DirectoryHandle& dir, const std::string& backup,
                     std::string_view fileName) {
  const pc::PlacedEntry named = pc::PlaceDosName(pc::WorkingDirectory(), fileName, {.followLast = false});
  return named.ok() && named.leaf == backup && named.dir.IsSameAs(dir);
}

bool FailSave(std::string_view words) {
  FailureBeep("Save failed: " + std::string(words));
  return false;
}

}  // namespace

bool SaveAs(EditorState& s) {
  AnnounceCommand("Save As: type a name, Enter to save, Esc to cancel");
  const std::optional<std::string> typed = ReadNameField(s);
  if (!typed) {
    AnnounceCommand("Save As cancelled");
    return false;
  }
  const std::string name = *typed + ".ZED";
  // An existing file of that name is replaced without asking and without a backup.
  if (!pc::ReplaceFile(name, PictureWriter(s))) {
    FailureBeep("Save As failed: " + SpokenName(name) + " could not be written");
    ShowFileNameAgain(s);
    return false;
  }
  // Only now is the picture under the new name: over the echo, in colour 2.
  s.FileName = name;
  DrawFileName(s);
  NoteSavedPicture(s);
  AnnounceCommand("Saved as " + SpokenName(name));
  return true;
}

bool SaveWithBackup(EditorState& s) {
  if (s.FileName.empty()) return true;
  // The new picture is complete on the disk before the old backup goes and the file takes the
  // backup name; a failure up to the last step leaves the file itself where it was. The backup
  // is made a second name of the file, which the new picture then replaces in one rename, so
  // that at no moment (a crash, a kill) is there no picture under the file's name; only where
  // the file system has no such names does the file move to the backup name first. The file
  // itself gets the name, beside it, not a symbolic link standing for it: the link then leads
  // to the new picture, and the backup stays on the file's own file system.
  const std::string name = SpokenName(s.FileName);
  pc::FileReplacement replacement;
  if (!replacement.Write(s.FileName, PictureWriter(s)))
    return FailSave(name + " could not be written");
  // Everything happens in the directory the file was found in, held open since.
  const pc::DirectoryHandle& dir = replacement.directory();
  const std::string& file = replacement.leaf();
  const std::string backup = BackupFileName(dir, file);
  const std::string backupName = SpokenName(backup);
  // A backup's own backup would be the file itself (or the name it was opened by): saving it
  // with a backup would erase it.
  if (backup == file || IsTheNameItself(dir, backup, s.FileName))
    return FailSave(name + " is a backup; save it under another name with Save As");
  if (!RemoveOldBackup(dir, backup)) return FailSave("the old backup " + backupName + " could not be removed");
  const BackupMade made = MakeBackup(dir, file, backup);
  if (made == BackupMade::None) return FailSave(name + " could not be kept as " + backupName);
  if (!replacement.PutInPlace()) {
    // A failed Save leaves no new name behind, and the file under its own.
    TakeBackBackup(made, dir, file, backup);
    return FailSave(name + " could not be replaced; it is as it was");
  }
  NoteSavedPicture(s);
  AnnounceCommand("Saved " + name + ", the previous file kept as " + backupName);
  return true;
}

}  // namespace zed::editor
