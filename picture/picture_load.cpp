/*
 * Loads a picture in two stages: the three header lines are read and judged first, and the cells
 * follow only when nothing is refused. They are read from where the header left the source, so the
 * source must start at the file's first byte.
 */
#include "picture/picture_load.h"

#include <optional>

namespace zed::picture {

std::string WhyNotLoaded(const LoadedPicture& p) {
  switch (p.refusal) {
    case LoadRefusal::LineTooLong:
      return "a line runs past " + std::to_string(kMaxLineLength / 1024) + " KiB";
    case LoadRefusal::BadWidth:
      return "its width is " + std::to_string(p.fileWidth) + ", not 1 to " +
             std::to_string(kLargestFileSide);
    case LoadRefusal::BadHeight:
      return "its height is " + std::to_string(p.fileHeight) + ", not 1 to " +
             std::to_string(kLargestFileSide);
    case LoadRefusal::None:
      break;
  }
  return {};
}

LoadedPicture LoadPictureFile(ByteSource& source, CellGrid& grid) {
  LoadedPicture p;
  const PictureHeader header = ReadPictureHeader(source);
  p.fileWidth = header.width;
  p.fileHeight = header.height;
  const std::optional<std::uint8_t> width = SettleFileSide(header.width);
  const std::optional<std::uint8_t> height = SettleFileSide(header.height);
  // Tested before the sides because the lines after an overlong one read as empty, thus as 0, and
  // would be reported as a bad width or height.
  if (header.tooLong) {
    p.refusal = LoadRefusal::LineTooLong;
  } else if (!width) {
    p.refusal = LoadRefusal::BadWidth;
  } else if (!height) {
    p.refusal = LoadRefusal::BadHeight;
  }
  if (!p.loaded()) return p;
  // The clamped sides set how many cells are read: 300 x 100 in the file takes 240 x 100, 24000
  // bytes.
  p.width = *width;
  p.height = *height;
  p.cellsFromFile = ReadPictureCells(source, p.width, p.height, grid).fromData;
  return p;
}

}  // namespace zed::picture
