#include "picture/picture_load.h"

#include <optional>

namespace zed::picture {

LoadedPicture LoadPictureFile(ByteSource& source, CellGrid& grid) {
  LoadedPicture p;
  const PictureHeader header = ReadPictureHeader(source);
  p.fileWidth = header.width;
  p.fileHeight = header.height;
  const std::optional<std::uint8_t> width = SettleFileSide(header.width);
  const std::optional<std::uint8_t> height = SettleFileSide(header.height);
  if (header.tooLong) {
    p.refusal = LoadRefusal::LineTooLong;
  } else if (!width) {
    p.refusal = LoadRefusal::BadWidth;
  } else if (!height) {
    p.refusal = LoadRefusal::BadHeight;
  }
  if (!p.loaded()) return p;
  p.width = *width;
  p.height = *height;
  p.cellsFromFile = ReadPictureCells(source, p.width, p.height, grid).fromData;
  return p;
}

}  // namespace zed::picture
