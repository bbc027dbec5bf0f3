// Other programs' image loaders on any file: the image they make of it, fed whole or in pieces
// of any size as gdk-pixbuf and Qt feed it, must be the plain reading of the rules with the
// editor's sizes (241..32767 read as 240), every cell its file byte or 26 past the end; and a
// file the editor refuses (a side it cannot show, a line longer than any picture's) must give an
// error and no image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "fuzz/reference_reader.h"
#include "loaders/picture_image.h"

namespace {

void Check(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "image loader: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // Fed in pieces whose sizes come from the first byte, as a loader is fed a stream.
  zed::loaders::PictureBytes fed;
  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 97;
  for (std::size_t at = 0; at < size; at += piece) fed.Append(bytes.subspan(at, std::min(piece, size - at)));
  const zed::loaders::PictureImage image = zed::loaders::DecodePicture(fed.bytes());
  const zed::loaders::PictureImage whole = zed::loaders::DecodePicture(bytes);
  Check(image.error == whole.error && image.indices == whole.indices, "fed in pieces it reads otherwise");

  reference::ByteReader in(bytes);
  in.TextLine();
  const std::int32_t w = in.NumberLine(), h = in.NumberLine();
  const bool showable = !in.tooLong && w >= 1 && w <= 32767 && h >= 1 && h <= 32767;
  Check(image.loaded() == showable, "loaded " + std::to_string(image.loaded()) + " for sides " +
                                        std::to_string(w) + " x " + std::to_string(h));
  if (!image.loaded()) {
    Check(!image.error.empty() && image.indices.empty(), "a refusal with an image or no words");
    return 0;
  }
  Check(image.width == std::min(w, 240) && image.height == std::min(h, 240),
        "the sides are not the editor's");
  Check(image.indices.size() == static_cast<std::size_t>(image.width) * image.height,
        "the image is not whole");
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.Row(y)[x] != in.DataByte())
        Check(false, "cell " + std::to_string(x + 1) + ", " + std::to_string(y + 1));
  return 0;
}
