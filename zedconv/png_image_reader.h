#pragma once
// PNG files through the image readers' interface: the PNG reader's rows as they come.
#include "png/png_reader.h"
#include "zedconv/image_reader.h"

namespace zed::conv {

class PngImageReader final : public ImageReader {
 public:
  explicit PngImageReader(ImageSource& source) : reader_(source) {}
  bool ReadHeader(int maxWidth, int maxHeight) override;
  bool NextRow(ImageRow& row) override;

 private:
  bool Failed();
  pc::PngRowReader reader_;
};

}  // namespace zed::conv
