#pragma once
// Reads any PNG (every colour type, bit depth and interlacing), a row at a time: the palette
// indices of an indexed image, or 8-bit RGBA for everything else. Plain libpng, no machine and
// no host.
//
// What a file can make the reader hold is bounded by the file itself and the sizes its caller
// accepts: the image's sides are checked from its header before any pixel is decoded, a chunk
// that claims more bytes than the file has left is refused before any of it is read, chunks
// other than the image data and its colours are passed without being kept, and only one row of
// pixels is held at a time (an interlaced image's passes come as rows of their own).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "palette/palette.h"

namespace pc {

inline constexpr std::size_t kPngSignatureSize = 8;

// Whether `bytes` start with the PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes);

// Where a PNG's bytes come from, in order from the first: memory, an open file.
class PngSource {
 public:
  virtual ~PngSource() = default;
  // The bytes there are from the first to the end, the signature included.
  virtual std::uint64_t Size() const = 0;
  // Fills `out` with the next bytes; false when they cannot all be had.
  virtual bool Read(std::span<std::uint8_t> out) = 0;
};

// A source over bytes held elsewhere; they must outlive it.
class MemoryPngSource final : public PngSource {
 public:
  explicit MemoryPngSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// What the header and the chunks before the pixels say.
struct PngImage {
  int width = 0;
  int height = 0;
  // An indexed image: the palette as stored (1..256 entries) and the alpha of each entry (255
  // for entries the file gives no transparency); each pixel is one index.
  bool indexed = false;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> paletteAlpha;
  // Any other image's pixels are four bytes (R, G, B, A): grey becomes R = G = B, 16-bit
  // channels are scaled to 8 bits, an image without alpha gets 255.
  int PixelBytes() const { return indexed ? 1 : 4; }
};

enum class PngError {
  None,
  NotPng,       // the bytes do not start with the PNG signature
  TooLarge,     // width or height beyond the limits given (width and height are then set)
  Damaged,      // libpng could not decode it; `detail` says why
  OutOfMemory,  // the system refused memory the reading needed
};

// One row of decoded pixels: `count` pixels of image row `y`, at the columns `firstX`,
// `firstX + step`, ...; each PngImage::PixelBytes() bytes. A plain image gives its rows top to
// bottom, each whole (step 1); an interlaced one the rows of its seven passes, so that every
// pixel comes exactly once.
struct PngRow {
  int y = 0;
  int firstX = 0;
  int step = 1;
  int count = 0;
  const std::uint8_t* pixels = nullptr;  // valid until the next row is read
};

class PngRowReader {
 public:
  // The source must outlive the reader.
  explicit PngRowReader(PngSource& source);
  ~PngRowReader();
  PngRowReader(const PngRowReader&) = delete;
  PngRowReader& operator=(const PngRowReader&) = delete;

  // Reads up to the first pixel. An image wider than maxWidth or higher than maxHeight is
  // refused from its header (TooLarge), with its sides in image().
  bool ReadHeader(int maxWidth, int maxHeight);
  const PngImage& image() const;

  // The next row. False after the last one, once the rest of the file has been read and
  // checked to its end (error() None), and on any failure.
  bool NextRow(PngRow& row);

  PngError error() const;
  const std::string& detail() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// A whole image in memory, for images known to be small.
struct DecodedPng : PngImage {
  // Row by row: one index per pixel of an indexed image, four bytes (R, G, B, A) of any other.
  std::vector<std::uint8_t> indices;
  std::vector<std::uint8_t> rgba;
};

struct PngReadResult {
  PngError error = PngError::None;
  std::string detail;
  DecodedPng image;
};

// Decodes a whole PNG file held in memory. Images wider than maxWidth or higher than maxHeight
// are refused from their header, before any pixel is decoded.
PngReadResult DecodePng(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight);

}  // namespace pc
