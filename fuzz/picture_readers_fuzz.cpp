// The picture file readers on any bytes: the header and the cells as the editor and the viewer
// read them must match the plain byte-at-a-time reading of the rules, and the cell reader must
// never store outside the grid, whatever sizes the file claims.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "fuzz/reference_reader.h"
#include "picture/byte_stream.h"
#include "picture/picture_file.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A grid whose every cell, the spare border included, holds a colour a reader would not write by
// chance in the same place.
const zed::picture::CellGrid& Pattern() {
  static const auto pattern = [] {
    auto grid = std::make_unique<zed::picture::CellGrid>();
    for (int x = 0; x < zed::picture::kGridSide; ++x)
      for (int y = 0; y < zed::picture::kGridSide; ++y)
        (*grid)[x][y] = static_cast<std::uint8_t>(x * 7 + y * 13 + 1);
    return grid;
  }();
  return *pattern;
}

// Reads the cells with the given sizes both ways, from where each reader stands.
void CompareCells(zed::picture::MemorySource& real, reference::ByteReader& plain, std::int64_t width,
                  std::int64_t height) {
  static auto got = std::make_unique<zed::picture::CellGrid>();
  static auto want = std::make_unique<zed::picture::CellGrid>();
  *got = Pattern();
  *want = Pattern();
  const zed::picture::CellsRead read = zed::picture::ReadPictureCells(real, static_cast<std::int32_t>(width),
                                                    static_cast<std::int32_t>(height), *got);
  const reference::CellReading ref = reference::ReadCells(plain, width, height, *want);
  Check(std::memcmp(got->data(), want->data(), sizeof(zed::picture::CellGrid)) == 0);
  for (int c = 0; c < 256; ++c) Check(read.colorsSeen[c] == ref.seen[c]);
  if (read.skippedOnceAllSeen) {
    // Only once there was nothing left to learn: every colour, 26 included, was among them.
    Check(read.colorsSeen.all());
    Check(read.fromData <= ref.fromData && real.position() <= plain.position());
  } else {
    Check(read.fromData == ref.fromData);
    Check(real.position() == plain.position());
  }
  // The spare border is never written.
  for (int i = 0; i < zed::picture::kGridSide; ++i) {
    Check((*got)[0][i] == Pattern()[0][i]);
    Check((*got)[i][0] == Pattern()[i][0]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  // The viewer's reading: the header as it stands, the cells with the sizes unclamped.
  {
    zed::picture::MemorySource real(bytes);
    reference::ByteReader plain(bytes);
    const zed::picture::PictureHeader header = zed::picture::ReadPictureHeader(real);
    Check(header.title == plain.TextLine());
    Check(header.title.size() <= zed::picture::kMaxLineText);
    Check(header.width == plain.NumberLine());
    Check(header.height == plain.NumberLine());
    Check(header.tooLong == plain.tooLong);
    Check(real.position() == plain.position());
    CompareCells(real, plain, header.width, header.height);
    // The end of the data reads as 26 for good.
    if (real.position() == size) {
      Check(zed::picture::ReadDataByte(real) == zed::picture::kEndOfDataByte);
      Check(zed::picture::ReadTextLine(real).empty());
    }
  }

  // The editor's reading: line 1 skipped, each side clamped to 240 when it is larger.
  {
    zed::picture::MemorySource real(bytes);
    reference::ByteReader plain(bytes);
    bool tooLong = false;
    zed::picture::SkipTextLine(real, &tooLong);
    plain.TextLine();
    Check(real.position() == plain.position());
    const std::int32_t width = zed::picture::ReadNumberLine(real, &tooLong);
    const std::int32_t height = zed::picture::ReadNumberLine(real, &tooLong);
    Check(width == plain.NumberLine() && height == plain.NumberLine());
    Check(tooLong == plain.tooLong);
    if (width >= 1 && height >= 1 && !tooLong)
      CompareCells(real, plain, std::min<std::int32_t>(width, zed::picture::kMaxSide),
                   std::min<std::int32_t>(height, zed::picture::kMaxSide));
  }
  return 0;
}
