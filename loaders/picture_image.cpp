/*
 * Turns picture file bytes into rows of palette indices. PictureBytes gathers pieces up to
 * kMostBytesLoaded, and DecodePicture cuts its input to the same limit before Decode runs the
 * reader on it.
 */
#include "loaders/picture_image.h"

#include <algorithm>
#include <memory>
#include <new>

#include "picture/byte_stream.h"
#include "picture/picture_load.h"

namespace zed::loaders {
namespace {

PictureImage Decode(std::span<const std::uint8_t> file) {
  PictureImage image;
  auto grid = std::make_unique<picture::CellGrid>();
  picture::MemorySource source(file);
  const picture::LoadedPicture p = picture::LoadPictureFile(source, *grid);
  if (!p.loaded()) {
    image.error = "Not a ZEDcells picture: " + picture::WhyNotLoaded(p);
    return image;
  }
  image.width = p.width;
  image.height = p.height;
  image.indices.resize(static_cast<std::size_t>(p.width) * p.height);
  std::uint8_t* out = image.indices.data();
  // The grid is indexed column first and from 1, the image row by row from 0: at width 10, cell
  // [3][2] lands at index 12.
  for (int y = 1; y <= p.height; ++y)
    for (int x = 1; x <= p.width; ++x) *out++ = (*grid)[x][y];
  return image;
}

}  // namespace

void PictureBytes::Append(std::span<const std::uint8_t> piece) {
  // Never wraps below zero, since each piece is cut to the room left: with 10 bytes free, a
  // 25-byte piece adds 10.
  const std::size_t room = picture::kMostBytesLoaded - bytes_.size();
  bytes_.insert(bytes_.end(), piece.begin(), piece.begin() + std::min(room, piece.size()));
}

bool PictureBytes::Full() const { return bytes_.size() >= picture::kMostBytesLoaded; }

PictureImage DecodePicture(std::span<const std::uint8_t> file) {
  try {
    return Decode(file.first(std::min(file.size(), picture::kMostBytesLoaded)));
  } catch (const std::bad_alloc&) {
    PictureImage image;
    image.error = "Not enough memory to load the ZEDcells picture";
    return image;
  }
}

}  // namespace zed::loaders
