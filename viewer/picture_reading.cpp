#include "picture_reading.h"

#include "dos_byte_stream.h"
#include "dos_file.h"
#include "picture_file.h"

namespace zedshow {

std::int32_t CountUsedColors(const ViewerState& s) {
  std::int32_t n = 0;
  for (std::uint8_t seen : s.ColorSeen) n += seen;
  return n;
}

bool ReadViewPicture(ViewerState& s) {
  pc::DosFile file;
  if (!file.OpenForReading(s.ViewFileName)) return false;
  zed::DosFileSource source(file);
  // No clamp and no beep: the sizes stay as read, whatever they are.
  zed::PictureHeader header = zed::ReadPictureHeader(source);
  s.ViewTitle = std::move(header.title);
  s.ViewWidth = header.width;
  s.ViewHeight = header.height;
  const zed::CellsRead cells = zed::ReadPictureCells(source, s.ViewWidth, s.ViewHeight, s.ViewCells);
  for (int c = 0; c < 256; ++c) s.ColorSeen[static_cast<std::size_t>(c)] = cells.colorsSeen[static_cast<std::size_t>(c)];
  s.UsedColors = CountUsedColors(s);
  file.Close();
  return true;
}

}  // namespace zedshow
