#include "picture_reading.h"

#include "dos_byte_stream.h"
#include "dos_file.h"
#include "input_watch.h"
#include "picture_file.h"

namespace zedshow {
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
  zed::DosFileSource source(file);
  // No clamp and no beep: the sizes stay as read, whatever they are. A line too long for any
  // picture has taken the rest of the file with it, so the sizes after it are 0.
  zed::PictureHeader header = zed::ReadPictureHeader(source);
  s.ViewTitle = std::move(header.title);
  s.ViewWidth = header.width;
  s.ViewHeight = header.height;
  pc::InputWatch watch;
  zed::CellsRead cells;
  try {
    cells = zed::ReadPictureCells(source, s.ViewWidth, s.ViewHeight, s.ViewCells, [&] {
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

}  // namespace zedshow
