#pragma once
// GIF files (87a and 89a) through giflib, a row at a time: the first frame on its logical
// screen, in the colours of its own table or the file's, its transparent colour (from the
// frame's graphic control block) honoured. Pixels of the screen the frame does not cover take
// the background colour. Only the first frame is read; whether more follow is noted.
#include <cstdint>
#include <vector>

#include "zedconv/image_reader.h"

struct GifFileType;

namespace zed::conv {

class GifReader final : public ImageReader {
 public:
  explicit GifReader(ImageSource& source) : source_(source) {}
  ~GifReader() override;
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  bool ReadHeader(int maxWidth, int maxHeight) override;
  bool NextRow(ImageRow& row) override;

 private:
  static int ReadBytes(GifFileType* gif, std::uint8_t* out, int n);
  bool GifFailed(int error);
  bool FindFirstFrame(int& transparent);
  bool TakeFrame(int maxWidth, int maxHeight, int transparent);
  void LookForMoreFrames();
  // The screen row of the frame's k-th stored row (an interlaced frame stores its rows in four
  // passes).
  int FrameRowAt(int k) const;
  ImageRow BackgroundRow(int y);

  ImageSource& source_;
  GifFileType* gif_ = nullptr;
  int left_ = 0, top_ = 0, frameWidth_ = 0, frameHeight_ = 0;
  bool interlaced_ = false;
  std::uint8_t background_ = 0;
  std::vector<std::uint8_t> frameRow_;
  std::vector<std::uint8_t> pixels_;
  // Rows go out in three stretches: the screen above the frame, the frame's rows as stored,
  // the screen below it.
  int above_ = 0, frameRows_ = 0, below_ = 0;
  bool done_ = false;
};

}  // namespace zed::conv
