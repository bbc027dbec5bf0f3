#include "editor/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "codepage/codepage.h"
#include "dos/dos_path.h"
#include "dos/erase_rename.h"
#include "dos/open_failure.h"
#include "dos/path_walk.h"
#include "dos/safe_write.h"
#include "dos/user_state.h"
#include "editor/unsaved_changes.h"
#include "pc/desktop.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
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
    const std::string leaf = pc::Cp866ToUtf8(candidate);
    switch (pc::ClaimNewFile(store, leaf, dir / leaf, why)) {
      case pc::NewFileClaim::Claimed: return candidate;
      case pc::NewFileClaim::Failed: return {};
      case pc::NewFileClaim::Taken: break;
    }
  }
  why = (dir / pc::Cp866ToUtf8(name)).string() + ": it and its " + std::to_string(kMostNames - 1) +
        " numbered names are taken";
  return {};
}

void Prune(const pc::DirectoryHandle& store, const fs::path& dir) {
  const std::vector<RecoveredPicture> all = ListRecovered(store, dir);
  for (std::size_t i = kRecoveryKept; i < all.size(); ++i)
    (void)pc::EraseEntryIfThere(store, all[i].path.filename().string());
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
  const fs::path state = pc::UserStateDirectory();
  return state.empty() ? state : state / "zedcells";
}

RecoveryStore OpenRecoveryStore(const fs::path& dir, bool make) {
  RecoveryStore store;
  if (dir.empty()) {
    store.why = pc::kNoUserStateDirectory;
    return store;
  }
  store.dir = pc::OpenPrivateDirectory(dir, make, store.why);
  return store;
}

std::vector<RecoveredPicture> ListRecovered(const pc::DirectoryHandle& store, const fs::path& dir) {
  std::vector<RecoveredPicture> found;
  for (const std::string& name : store.Entries()) {
    if (!IsRecoveryFileName(name)) continue;
    if (const auto written = store.FileWritten(name)) found.push_back({dir / name, *written});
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
      store.dir, dir, RecoveryFileName(s.FileName, std::time(nullptr), pc::ProcessId()), result.why);
  if (name.empty()) return result;
  // Written in the store opened above, readable by the user alone.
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
    (void)pc::EraseEntryIfThere(store.dir, where.leaf);  // the empty file that held the name
    result.why = where.path.string() + ": the file could not be written";
    return result;
  }
  result.kept = replacement.target();
  Prune(store.dir, dir);
  return result;
}

KeepResult KeepUnsavedPicture(const EditorState& s) {
  if (!HasUnsavedChanges(s)) return {};
  const KeepResult kept = KeepRecoveryFile(s, RecoveryDirectory());
  if (kept.kept.empty()) {
    pc::WriteErrorLine("ZEDcells: the unsaved picture could not be kept: " + kept.why);
    pc::NotifyUser("The unsaved picture could not be kept", kept.why);
    return kept;
  }
  pc::WriteErrorLine("ZEDcells: the unsaved picture is kept in " + kept.kept.string() +
                     "; open it again with: ZEDcells --recover");
  pc::NotifyUser("The unsaved picture is kept",
                 "It is in " + kept.kept.string() +
                     ". Open it again with \"Open the last recovered picture\" in the menu, or: "
                     "ZEDcells --recover");
  return kept;
}

bool ListRecoveredPictures() {
  const fs::path dir = RecoveryDirectory();
  const RecoveryStore store = OpenRecoveryStore(dir, false);
  if (!store.why.empty()) {
    pc::WriteErrorLine("ZEDcells: " + store.why);
    return false;
  }
  bool written = true;
  for (const RecoveredPicture& p : ListRecovered(store.dir, dir))
    written = pc::WriteOutputLine(LocalDate(p.written) + "  " + p.path.string()) && written;
  if (!written) pc::WriteErrorLine("ZEDcells: the list of recovered pictures could not be written");
  return written;
}

}  // namespace zed::editor
