#pragma once
// PCX files of 8 bits a pixel: one plane with the 256-colour palette the file keeps after its
// pixels, or three planes of red, green and blue. Run-length coded (or plain), a row at a time;
// a run may go on into the next row, as some writers let it.
#include <cstdint>
#include <vector>

#include "zedconv/image_reader.h"

namespace zed::conv {

class PcxReader final : public ImageReader {
 public:
  explicit PcxReader(ImageSource& source) : source_(source) {}
  bool ReadHeader(int maxWidth, int maxHeight) override;
  // After the last row, the palette at the file's end (an 8-bit image's).
  bool NextRow(ImageRow& row) override;

 private:
  bool ReadScanLine();
  bool ReadPalette();

  ImageSource& source_;
  bool coded_ = true;
  int planes_ = 1;
  std::size_t bytesPerLine_ = 0;      // of each plane
  std::vector<std::uint8_t> line_;    // one scan line: every plane's bytes
  std::vector<std::uint8_t> pixels_;  // the row handed out
  std::uint8_t runValue_ = 0;
  int runLeft_ = 0;
  int rowsDone_ = 0;
  bool done_ = false;
};

}  // namespace zed::conv
