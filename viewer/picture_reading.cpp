#include "viewer/picture_reading.h"

#include "dos/dos_file.h"
#include "pc/input_watch.h"
#include "picture/dos_byte_stream.h"
#include "picture/picture_file.h"

namespace zed::viewer {
namespace {

// Leaves the cell reading when the user has answered before the picture could be shown.
struct ReadingInterrupted {};

}  // namespace

std::int32_t CountUsedColors(const ViewerState& s) {
  std::int32_t n = 0;
  for (std::uint8_t seen : s.ColorSeen) n += seen;
  return n;
}

ViewRead ReadViewPicture(ViewerState& s, pc::DosFile& file) {
  if (!file.OpenForReading(s.ViewFileName)) return ViewRead::CannotOpen;
  picture::DosFileSource source(file);
  // No clamp and no beep: the sizes stay as read, whatever they are. A line too long for any
  // picture has taken the rest of the file with it, so the sizes after it are 0.
  picture::PictureHeader header = picture::ReadPictureHeader(source);
  s.ViewTitle = std::move(header.title);
  s.ViewWidth = header.width;
  s.ViewHeight = header.height;
  pc::InputWatch watch;
  picture::CellsRead cells;
  try {
    cells = picture::ReadPictureCells(source, s.ViewWidth, s.ViewHeight, s.ViewCells, [&] {
      if (watch.Arrived()) throw ReadingInterrupted{};
    });
  } catch (const ReadingInterrupted&) {
    return ViewRead::Interrupted;
  }
  for (int c = 0; c < 256; ++c)
    s.ColorSeen[static_cast<std::size_t>(c)] = cells.colorsSeen[static_cast<std::size_t>(c)];
  s.UsedColors = CountUsedColors(s);
  file.Close();
  return ViewRead::Read;
}

}  // namespace zed::viewer
