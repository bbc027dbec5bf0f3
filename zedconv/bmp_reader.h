#pragma once
// Windows and OS/2 bitmaps: 1, 2, 4 and 8 bits a pixel with their palette (plain, or run-length
// coded in 4 or 8 bits), and 16, 24 and 32 bits a pixel (with or without colour masks, the
// alpha mask honoured). Rows are read one at a time, from the bottom as the file keeps them
// (from the top for a top-down bitmap).
#include <cstdint>
#include <vector>

#include "zedconv/image_reader.h"

namespace zed::conv {

class BmpReader final : public ImageReader {
 public:
  explicit BmpReader(ImageSource& source) : source_(source) {}
  bool ReadHeader(int maxWidth, int maxHeight) override;
  bool NextRow(ImageRow& row) override;

  // A channel of a direct-colour pixel: where its bits lie.
  struct Mask {
    std::uint32_t bits = 0;
    int shift = 0;
    int width = 0;
  };

 private:
  bool ReadInfo(std::uint32_t infoSize, std::uint32_t& compression, std::uint32_t& colorsUsed);
  bool ReadMasks(std::uint32_t infoSize, std::uint32_t compression);
  bool ReadPalette(std::uint32_t infoSize, std::uint32_t colorsUsed, std::uint32_t pixelsAt);
  bool ReadPlainRow(ImageRow& row);
  bool ReadCodedRow(ImageRow& row);
  bool DecodeRun();
  bool Byte(std::uint8_t& b);
  void PutPixel(int x, std::uint8_t index);
  ImageRow Emit(int y, const std::uint8_t* pixels);

  ImageSource& source_;
  int bits_ = 0;  // per pixel
  bool topDown_ = false;
  enum class Coding { Plain, Rle8, Rle4 } coding_ = Coding::Plain;
  Mask masks_[4];           // R, G, B, A of direct colour; an A of no bits means opaque
  std::size_t stride_ = 0;  // bytes of a stored row
  std::vector<std::uint8_t> stored_;
  std::vector<std::uint8_t> pixels_;  // the row handed out
  int rowsDone_ = 0;                  // in file order
  // Run-length decoding: the row being filled, and rows a jump or the end left blank.
  int x_ = 0;
  bool rowFilled_ = false;
  int blankRows_ = 0;
  bool ended_ = false;
};

}  // namespace zed::conv
