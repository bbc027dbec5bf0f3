#include "editor/recovery.h"

#include <algorithm>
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
#include "platform/dos/safe_write.h"
#include "platform/dos/user_state.h"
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

// Takes the first free one of the picture's recovery names in `dir` ("NAME.ZED", then
// "NAME-2.ZED" and so on) by creating it, empty and for the owner only, where nothing stands:
// the picture is then put in place over its own empty file, and no other picture kept at the
// same moment can take the name. One process keeps two pictures within a second in the
// browser's page (it runs the editor again in the same module, whose process id never
// changes), and another process may share the process id in a namespace of its own. Empty,
// with `why`, when no name can be taken.
std::string ReserveRecoveryName(const fs::path& dir, const std::string& name, std::string& why) {
  constexpr int kMostNames = 1000;
  const std::string stem = name.substr(0, name.size() - 4);
  const std::string extension = name.substr(name.size() - 4);
  for (int n = 1; n <= kMostNames; ++n) {
    const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + extension;
    const fs::path path = dir / pc::Cp866ToUtf8(candidate);
    switch (pc::ClaimNewFile(path, why)) {
      case pc::NewFileClaim::Claimed: return candidate;
      case pc::NewFileClaim::Failed: return {};
      case pc::NewFileClaim::Taken: break;
    }
  }
  why = (dir / pc::Cp866ToUtf8(name)).string() + ": it and its " + std::to_string(kMostNames - 1) +
        " numbered names are taken";
  return {};
}

void Prune(const fs::path& dir) {
  const std::vector<RecoveredPicture> all = ListRecovered(dir);
  for (std::size_t i = kRecoveryKept; i < all.size(); ++i) {
    std::error_code ec;
    fs::remove(all[i].path, ec);
  }
}

std::string LocalDate(fs::file_time_type written) {
  const auto since = written - fs::file_time_type::clock::now() + std::chrono::system_clock::now();
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(since));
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

std::vector<RecoveredPicture> ListRecovered(const fs::path& dir) {
  std::vector<RecoveredPicture> found;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    std::error_code entryEc;
    if (!IsRecoveryFileName(entry.path().filename().string()) || !entry.is_regular_file(entryEc))
      continue;
    const fs::file_time_type written = entry.last_write_time(entryEc);
    if (!entryEc) found.push_back({entry.path(), written});
  }
  std::sort(found.begin(), found.end(), [](const RecoveredPicture& a, const RecoveredPicture& b) {
    if (a.written != b.written) return a.written > b.written;
    return a.path.filename() > b.path.filename();
  });
  return found;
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
  if (dir.empty()) {
    result.why = pc::kNoUserStateDirectory;
    return result;
  }
  if (!pc::MakePrivateDirectory(dir, result.why)) return result;
  const std::string name = ReserveRecoveryName(
      dir, RecoveryFileName(s.FileName, std::time(nullptr), pc::ProcessId()), result.why);
  if (name.empty()) return result;
  pc::FileReplacement replacement;
  const bool written = replacement.Write(dir, name, [&s](pc::DosFile& file) {
    picture::DosFileSink sink(file);
    picture::WritePictureFile(sink, s.PictureGrid, s.PicWidth, s.PicHeight);
  });
  if (!written || !replacement.PutInPlace()) {
    std::error_code ec;
    fs::remove(dir / pc::Cp866ToUtf8(name), ec);  // the empty file that held the name
    result.why = (dir / pc::Cp866ToUtf8(name)).string() + ": the file could not be written";
    return result;
  }
  result.kept = replacement.target();
  Prune(dir);
  return result;
}

void KeepUnsavedPicture(const EditorState& s) {
  if (!HasUnsavedChanges(s)) return;
  const KeepResult kept = KeepRecoveryFile(s, RecoveryDirectory());
  if (kept.kept.empty()) {
    pc::WriteErrorLine("ZEDcells: the unsaved picture could not be kept: " + kept.why);
    pc::NotifyUser("The unsaved picture could not be kept", kept.why);
    return;
  }
  pc::WriteErrorLine("ZEDcells: the unsaved picture is kept in " + kept.kept.string() +
                     "; open it again with: ZEDcells --recover");
  pc::NotifyUser("The unsaved picture is kept",
                 "It is in " + kept.kept.string() +
                     ". Open it again with \"Open the last recovered picture\" in the menu, or: "
                     "ZEDcells --recover");
}

bool ListRecoveredPictures() {
  bool written = true;
  for (const RecoveredPicture& p : ListRecovered(RecoveryDirectory()))
    written = pc::WriteOutputLine(LocalDate(p.written) + "  " + p.path.string()) && written;
  if (!written) pc::WriteErrorLine("ZEDcells: the list of recovered pictures could not be written");
  return written;
}

}  // namespace zed::editor
