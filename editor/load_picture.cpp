// Loading a picture file: at start-up from the command line, and with Load As.
#include <memory>
#include <optional>

#include "codepage/codepage.h"
#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "editor/announcements.h"
#include "editor/entry_fields.h"
#include "editor/file_command_steps.h"
#include "editor/load_picture.h"
#include "editor/recovery.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "editor/unsaved_changes.h"
#include "editor/view_geometry.h"
#include "pc/desktop.h"
#include "pc/graph.h"
#include "pc/speaker.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

// A side read from a file: above 240 it becomes 240, with its own short tone. Nothing when the
// picture could not be shown with it.
std::optional<std::uint8_t> SettleSide(std::int32_t side, const char* which) {
  const std::optional<std::uint8_t> settled = picture::SettleFileSide(side);
  if (settled && side > picture::kMaxSide) {
    AnnounceFailure(std::string("The ") + which + " in the file is " + std::to_string(side) +
                    ", above 240: 240 is taken");
    pc::Sound(1000);
    pc::Delay(100);
    pc::NoSound();
  }
  return settled;
}

// Everything a load takes from a file, read in full before the picture changes.
struct LoadedPicture {
  std::uint8_t width = 0, height = 0;
  std::unique_ptr<picture::CellGrid> grid;
};

// Reads the open file into a copy of the grid whose cells `clearWidth` x `clearHeight` were set
// to 0 first, and closes it. Nothing when a line is too long for a picture file, the sizes
// cannot be shown or the file could not be read to its end (a device error): the picture in
// memory is then left as it was. No more cells are read than the picture keeps.
std::optional<LoadedPicture> ReadPicture(EditorState& s, pc::DosFile& file, int clearWidth,
                                         int clearHeight) {
  picture::DosFileSource source(file);
  bool tooLong = false;
  picture::SkipTextLine(source, &tooLong);  // any identification text is accepted
  const std::int32_t fileWidth = picture::ReadNumberLine(source, &tooLong);
  const std::int32_t fileHeight = picture::ReadNumberLine(source, &tooLong);
  // A line longer than any picture's is no picture file, however it goes on: refused before a
  // size tone, and before any more of it is read.
  if (tooLong) {
    file.Close();
    return std::nullopt;
  }
  const std::optional<std::uint8_t> width = SettleSide(fileWidth, "width");
  const std::optional<std::uint8_t> height = SettleSide(fileHeight, "height");
  if (!width || !height) {
    file.Close();
    return std::nullopt;
  }
  LoadedPicture loaded{*width, *height, std::make_unique<picture::CellGrid>(s.PictureGrid)};
  for (int y = 1; y <= clearHeight; ++y)
    for (int x = 1; x <= clearWidth; ++x) (*loaded.grid)[x][y] = 0;
  picture::ReadPictureCells(source, loaded.width, loaded.height, *loaded.grid);
  if (!file.Close()) return std::nullopt;
  return loaded;
}

// The loading steps once the file is read: the name over what the box shows, the size, the
// geometry, both views and the status.
void ShowLoadedPicture(EditorState& s, LoadedPicture& loaded) {
  s.PicWidth = loaded.width;
  s.PicHeight = loaded.height;
  DrawFileName(s);
  ShowPictureSize(s);
  RecomputeGeometry(s);
  s.PictureGrid = *loaded.grid;
  ShowResizedPicture(s);
}

void StartupLoadFailed(EditorState& s, std::string_view words) {
  FailureBeep(words);
  ShowFileNameAgain(s);
  DrawEditArea(s, EditAreaMode::Whole);
  DrawCursor(s);
}

// A recovery file comes back as an untitled picture: saving it asks for a name. It counts as
// saved where it is, so exiting again without a change keeps nothing more.
void LoadRecoveredPicture(EditorState& s) {
  const std::filesystem::path& path = s.Startup.recovered;
  const std::string name = pc::Utf8ToCp866(path.filename().string());
  pc::DosFile file;
  std::optional<LoadedPicture> loaded;
  // The newest is read through the store opened at start-up, nothing else.
  const bool opened = s.Startup.store.IsOpen()
                          ? file.OpenForReadingIn(s.Startup.store, path.filename().string())
                          : file.OpenForReading(path.parent_path(), name);
  if (opened) loaded = ReadPicture(s, file, 0, 0);
  if (!loaded) {
    const std::string why = opened ? kNotAPicture : pc::WhyNotReadable(file);
    ReportStartupFile("ZEDcells", pc::Utf8ToCp866(path.string()), why);
    StartupLoadFailed(s, path.filename().string() + ": " + why);
    return;
  }
  ShowLoadedPicture(s, *loaded);
  pc::SetColor(kStatusColor);
  pc::OutTextXY(kNameText.x, kNameText.y, "(Untitled)");
  NoteSavedPicture(s);
  AnnounceCommand("Recovered " + path.filename().string() + " as an untitled picture, " +
                  SpokenSize(s.PicWidth, s.PicHeight));
}

void AnnounceLoaded(const EditorState& s, std::string_view how) {
  AnnounceCommand(std::string(how) + " " + SpokenName(s.FileName) + ", " +
                  SpokenSize(s.PicWidth, s.PicHeight));
}

}  // namespace

void LoadStartupFile(EditorState& s) {
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kNameInterior);
  if (s.Startup.kind == StartupPicture::Kind::Recovered) {
    LoadRecoveredPicture(s);
    return;
  }
  s.GivenName = s.Startup.name;
  const std::string name = textutil::UpperCase866(s.GivenName);
  pc::DosFile file;
  std::optional<LoadedPicture> loaded;
  // The cells need no clearing: the picture cycle has just set them all to 0.
  const bool opened = file.OpenForReading(name);
  if (opened) loaded = ReadPicture(s, file, 0, 0);
  if (!loaded) {
    // A file that cannot be shown is treated as one that is not there: the untitled picture
    // stays, under an empty name box. The tone alone says nothing on a machine without sound.
    const std::string why = opened ? kNotAPicture : pc::WhyNotReadable(file);
    ReportStartupFile("ZEDcells", s.GivenName, why);
    StartupLoadFailed(s, SpokenName(s.GivenName) + ": " + why);
    return;
  }
  s.FileName = name;
  ShowLoadedPicture(s, *loaded);
  NoteSavedPicture(s);
  AnnounceLoaded(s, "Loaded");
}

void LoadAs(EditorState& s) {
  AnnounceCommand("Load As: type a name, Enter to load it, Esc to cancel");
  const std::optional<std::string> typed = ReadNameField(s);
  if (!typed) {
    AnnounceCommand("Load As cancelled");
    return;
  }
  const std::string name = *typed + ".ZED";
  pc::DosFile file;
  std::optional<LoadedPicture> loaded;
  // The cells of the picture shown so far are cleared, those outside it keep their colours.
  const bool opened = file.OpenForReading(name);
  if (opened) loaded = ReadPicture(s, file, s.PicWidth, s.PicHeight);
  if (!loaded) {
    FailureBeep("Load As failed: " + SpokenName(name) + ": " +
                (opened ? kNotAPicture : pc::WhyNotReadable(file)));
    ShowFileNameAgain(s);
    return;
  }
  s.FileName = name;
  ShowLoadedPicture(s, *loaded);
  NoteSavedPicture(s);
  AnnounceLoaded(s, "Loaded");
}

void OpenHandedFile(EditorState& s, std::string_view name) {
  const std::string upper = textutil::UpperCase866(name);
  pc::DosFile file;
  std::optional<LoadedPicture> loaded;
  // Read as Load As reads: the cells of the picture shown cleared first, in the copy.
  const bool opened = file.OpenForReading(upper);
  if (opened) loaded = ReadPicture(s, file, s.PicWidth, s.PicHeight);
  if (!loaded) {
    FailureBeep(SpokenName(name) + " could not be opened: " +
                (opened ? kNotAPicture : pc::WhyNotReadable(file)));
    ShowFileNameAgain(s);
    return;
  }
  // What the picture shown had that no save wrote is kept before it goes; where it cannot be,
  // the picture stays.
  const KeepResult kept = KeepUnsavedPicture(s);
  if (!kept.kept.empty()) {
    AnnounceCommand("The unsaved picture is kept as the recovered picture " +
                    kept.kept.filename().string());
  } else if (!kept.why.empty()) {
    FailureBeep(SpokenName(name) + " was not opened: the unsaved picture could not be kept: " +
                kept.why);
    ShowFileNameAgain(s);
    return;
  }
  s.FileName = upper;
  s.GivenName = std::string(name);
  // No echo stands in the box to be covered, as in Load As: whatever it showed goes.
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kNameInterior);
  ShowLoadedPicture(s, *loaded);
  NoteSavedPicture(s);
  AnnounceLoaded(s, "Opened");
}

}  // namespace zed::editor
