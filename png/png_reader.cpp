#include "png/png_reader.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace pc {
namespace {

// libpng's own bound on a chunk it would keep (its default), and never more than the file has.
constexpr std::uint64_t kLargestChunk = 8'000'000;

// The bytes of a PNG's start that hold the IHDR chunk's width and height.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kPngSignatureSize && png_sig_cmp(bytes.data(), 0, kPngSignatureSize) == 0;
}

bool MemoryPngSource::Read(std::span<std::uint8_t> out) {
  if (out.size() > bytes_.size() - pos_) return false;
  std::memcpy(out.data(), bytes_.data() + pos_, out.size());
  pos_ += out.size();
  return true;
}

// libpng reports errors by longjmp. Every function here that calls into libpng sets its own jump
// point and holds only plain locals; everything that owns memory is a member, so a jump skips no
// destructor, and no exception ever passes through libpng.
struct PngRowReader::State {
  explicit State(PngSource& s) : source(s), size(s.Size()) {}
  ~State() { png_destroy_read_struct(&png, &info, nullptr); }

  // The next `n` bytes into `out`, following the chunks as they pass: a chunk whose length
  // reaches past the end of the file is refused as soon as its length has been read. False
  // (with `message` saying why) when the bytes are not there.
  bool Take(std::uint8_t* out, std::size_t n);
  bool FollowChunks(const std::uint8_t* bytes, std::size_t n);
  bool CreateStructs();
  bool ReadInfo(int maxWidth, int maxHeight);
  bool ReadRow();
  bool ReadEnd();
  bool Fail();
  void SetMessage(const char* text) {
    if (text != message) std::snprintf(message, sizeof message, "%s", text);
  }

  // libpng's callbacks: reading, errors, warnings and memory.
  static void ReadFromSource(png_structp png, png_bytep out, png_size_t length);
  [[noreturn]] static void KeepErrorAndJump(png_structp png, png_const_charp message);
  static void IgnoreWarning(png_structp, png_const_charp) {}
  static png_voidp Allocate(png_structp png, png_alloc_size_t size);
  static void Release(png_structp, png_voidp p) { std::free(p); }

  // The next pass with pixels, from `pass` on.
  void SkipEmptyPasses();
  int PassColumns() const { return passes == 1 ? image.width : PNG_PASS_COLS(image.width, pass); }
  int PassRows() const { return passes == 1 ? image.height : PNG_PASS_ROWS(image.height, pass); }

  PngSource& source;
  const std::uint64_t size;
  std::uint64_t offset = 0;                     // bytes taken so far
  std::uint64_t nextChunk = kPngSignatureSize;  // where the next chunk starts
  std::uint8_t lengthBytes[4] = {};
  unsigned lengthHave = 0;
  std::uint8_t head[kHeaderBytes] = {};
  int maxWidth = 0, maxHeight = 0;

  png_structp png = nullptr;
  png_infop info = nullptr;
  bool outOfMemory = false;
  char message[200] = {};

  PngImage image;
  std::vector<std::uint8_t> row;
  int passes = 1;
  int pass = 0;
  int rowInPass = 0;
  bool done = false;
  PngError error = PngError::None;
  std::string detail;
};

void PngRowReader::State::ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
  auto* s = static_cast<State*>(png_get_io_ptr(png));
  if (!s->Take(out, length)) png_error(png, s->message);
}

void PngRowReader::State::KeepErrorAndJump(png_structp png, png_const_charp message) {
  static_cast<State*>(png_get_error_ptr(png))->SetMessage(message);
  png_longjmp(png, 1);
}

// A refusal is remembered: the error libpng then raises is the system's want of memory, not a
// fault of the file.
png_voidp PngRowReader::State::Allocate(png_structp png, png_alloc_size_t size) {
  void* p = std::malloc(size);
  if (!p) static_cast<State*>(png_get_mem_ptr(png))->outOfMemory = true;
  return p;
}

namespace {

// Asks libpng for 8-bit RGBA from any colour type other than palette.
void RequestRgba(png_structp png, png_infop info, int colorType, int bitDepth) {
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
}

void KeepPalette(png_structp png, png_infop info, PngImage& image) {
  png_colorp colors = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colors, &count);
  image.palette.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) image.palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
  image.paletteAlpha.assign(static_cast<std::size_t>(count), 255);
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) && alpha) {
    for (int i = 0; i < std::min(alphaCount, count); ++i) image.paletteAlpha[i] = alpha[i];
  }
}

}  // namespace

bool PngRowReader::State::Take(std::uint8_t* out, std::size_t n) {
  if (n > size - offset || !source.Read({out, n})) {
    SetMessage("the file ends early");
    return false;
  }
  if (offset < kHeaderBytes) {
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, kHeaderBytes - offset));
    std::memcpy(head + offset, out, k);
  }
  return FollowChunks(out, n);
}

// Each chunk is its length (4 bytes), its type (4), its data and a CRC (4): knowing where one
// starts, its length says where the next does.
bool PngRowReader::State::FollowChunks(const std::uint8_t* bytes, std::size_t n) {
  const std::uint64_t start = offset, end = offset + n;
  offset = end;
  while (nextChunk < end) {
    const std::uint64_t lengthEnd = nextChunk + 4;
    for (std::uint64_t at = std::max(nextChunk + lengthHave, start); at < std::min(lengthEnd, end); ++at)
      lengthBytes[lengthHave++] = bytes[at - start];
    if (lengthHave < 4) return true;
    const std::uint64_t chunkEnd = nextChunk + 12 + BigEndian32(lengthBytes);
    if (chunkEnd > size) {
      SetMessage("a chunk is longer than the rest of the file");
      return false;
    }
    nextChunk = chunkEnd;
    lengthHave = 0;
  }
  return true;
}

bool PngRowReader::State::CreateStructs() {
  png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, KeepErrorAndJump, IgnoreWarning,
                                 this, Allocate, Release);
  info = png ? png_create_info_struct(png) : nullptr;
  return png && info;
}

bool PngRowReader::State::ReadInfo(int maxW, int maxH) {
  if (setjmp(png_jmpbuf(png))) return Fail();
  maxWidth = maxW;
  maxHeight = maxH;
  png_set_read_fn(png, this, ReadFromSource);
  png_set_sig_bytes(png, static_cast<int>(kPngSignatureSize));
  png_set_user_limits(png, static_cast<png_uint_32>(maxW), static_cast<png_uint_32>(maxH));
  png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(std::min(kLargestChunk, size)));
  // Only the pixels and their colours matter: text, profiles and the rest are passed unread
  // into memory (tRNS, like the palette, is always read).
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  image.indexed = colorType == PNG_COLOR_TYPE_PALETTE;
  if (image.indexed) {
    KeepPalette(png, info, image);
    if (bitDepth < 8) png_set_packing(png);
  } else {
    RequestRgba(png, info, colorType, bitDepth);
  }
  // No interlace handling: each pass comes as rows of its own, so no row needs another's.
  passes = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 7 : 1;
  png_read_update_info(png, info);
  return true;
}

bool PngRowReader::State::ReadRow() {
  if (setjmp(png_jmpbuf(png))) return Fail();
  png_read_row(png, row.data(), nullptr);
  return true;
}

bool PngRowReader::State::ReadEnd() {
  if (setjmp(png_jmpbuf(png))) return Fail();
  png_read_end(png, nullptr);
  return true;
}

bool PngRowReader::State::Fail() {
  detail = message;
  error = outOfMemory ? PngError::OutOfMemory : PngError::Damaged;
  // libpng refuses sides beyond the user limits in the header: the header's own bytes tell them.
  if (!outOfMemory && offset >= kHeaderBytes && std::memcmp(head + 12, "IHDR", 4) == 0) {
    const std::uint32_t w = BigEndian32(head + 16), h = BigEndian32(head + 20);
    const auto beyond = [](std::uint32_t side, int max) {
      return side > static_cast<std::uint32_t>(max) && side <= PNG_UINT_31_MAX;
    };
    if (w > 0 && h > 0 && (beyond(w, maxWidth) || beyond(h, maxHeight))) {
      error = PngError::TooLarge;
      image.width = static_cast<int>(w);
      image.height = static_cast<int>(h);
    }
  }
  return false;
}

void PngRowReader::State::SkipEmptyPasses() {
  while (pass < passes && (PassColumns() == 0 || PassRows() == 0)) ++pass;
}

PngRowReader::PngRowReader(PngSource& source) : s_(std::make_unique<State>(source)) {}

PngRowReader::~PngRowReader() = default;

bool PngRowReader::ReadHeader(int maxWidth, int maxHeight) {
  State& s = *s_;
  std::uint8_t signature[kPngSignatureSize];
  if (!s.Take(signature, sizeof signature) || !HasPngSignature(signature)) {
    s.error = PngError::NotPng;
    return false;
  }
  if (!s.CreateStructs()) {
    s.error = PngError::OutOfMemory;
    return false;
  }
  try {
    if (!s.ReadInfo(maxWidth, maxHeight)) return false;
    s.row.resize(png_get_rowbytes(s.png, s.info));
  } catch (const std::bad_alloc&) {  // the palette or the row
    s.error = PngError::OutOfMemory;
    return false;
  }
  s.SkipEmptyPasses();
  return true;
}

const PngImage& PngRowReader::image() const { return s_->image; }

bool PngRowReader::NextRow(PngRow& row) {
  State& s = *s_;
  if (s.error != PngError::None || s.done || s.row.empty()) return false;
  if (s.pass == s.passes) {
    s.done = true;
    s.ReadEnd();
    return false;
  }
  if (!s.ReadRow()) return false;
  const bool plain = s.passes == 1;
  row.y = plain ? s.rowInPass : PNG_PASS_START_ROW(s.pass) + (s.rowInPass << PNG_PASS_ROW_SHIFT(s.pass));
  row.firstX = plain ? 0 : PNG_PASS_START_COL(s.pass);
  row.step = plain ? 1 : 1 << PNG_PASS_COL_SHIFT(s.pass);
  row.count = s.PassColumns();
  row.pixels = s.row.data();
  if (++s.rowInPass == s.PassRows()) {
    s.rowInPass = 0;
    ++s.pass;
    s.SkipEmptyPasses();
  }
  return true;
}

PngError PngRowReader::error() const { return s_->error; }

const std::string& PngRowReader::detail() const { return s_->detail; }

PngReadResult DecodePng(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight) {
  PngReadResult result;
  MemoryPngSource source(bytes);
  PngRowReader reader(source);
  const bool started = reader.ReadHeader(maxWidth, maxHeight);
  // The sides are known from the header on, a refused image's too.
  static_cast<PngImage&>(result.image) = reader.image();
  if (started) {
    const std::size_t pixelBytes = static_cast<std::size_t>(reader.image().PixelBytes());
    std::vector<std::uint8_t>& pixels = reader.image().indexed ? result.image.indices : result.image.rgba;
    const std::size_t width = static_cast<std::size_t>(reader.image().width);
    pixels.resize(width * static_cast<std::size_t>(reader.image().height) * pixelBytes);
    PngRow row;
    while (reader.NextRow(row)) {
      for (int i = 0; i < row.count; ++i) {
        const std::size_t x = static_cast<std::size_t>(row.firstX) + static_cast<std::size_t>(i) * row.step;
        std::memcpy(pixels.data() + (row.y * width + x) * pixelBytes, row.pixels + i * pixelBytes,
                    pixelBytes);
      }
    }
  }
  result.error = reader.error();
  result.detail = reader.detail();
  if (result.error != PngError::None) {
    result.image.indices.clear();
    result.image.rgba.clear();
  }
  return result;
}

}  // namespace pc
