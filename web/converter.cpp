// The page's converter: zedconv's own conversions, compiled for the page and loaded only when
// it first makes or reads a PNG (web/converter.js), on bytes the page hands over.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <string>

#include "zedconv/conv_options.h"
#include "zedconv/conversions.h"

namespace {

zed::conv::Converted last;  // what the last conversion gave, read by the page

}  // namespace

extern "C" {

// What `direction` asks of the `length` bytes at `input`: 0 a picture file (or a clipboard
// file: the same layout) to an indexed PNG, each cell `scale` x `scale` pixels; 1 a PNG to a
// picture file (scale 0: as zedconv finds it); 2 a PNG to a clipboard file, as a cut writes one.
// 1 when it succeeded; the bytes, the error, the warning and the note are then read below.
EMSCRIPTEN_KEEPALIVE int zed_conv_run(int direction, const std::uint8_t* input, int length, int scale) {
  const std::span<const std::uint8_t> bytes(input, static_cast<std::size_t>(length));
  if (scale < 0 || scale > zed::conv::kMaxScale) {
    last = {};
    last.error = "the scale is a whole number from 1 to " + std::to_string(zed::conv::kMaxScale);
    return 0;
  }
  using zed::conv::FileFormat;
  const FileFormat pngTo = direction == 2 ? FileFormat::Clipboard : FileFormat::Picture;
  try {
    last = direction == 0 ? zed::conv::PictureFileToPng(bytes, scale < 1 ? 1 : scale)
                          : zed::conv::ConvertBytes(bytes, FileFormat::Png, pngTo, scale);
  } catch (const std::bad_alloc&) {
    last = {};
    last.error = zed::conv::kOutOfMemoryText;
  } catch (const std::exception& e) {
    last = {};
    last.error = e.what();
  }
  return last.error.empty() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* zed_conv_bytes() { return last.bytes.data(); }
EMSCRIPTEN_KEEPALIVE int zed_conv_length() { return static_cast<int>(last.bytes.size()); }
EMSCRIPTEN_KEEPALIVE const char* zed_conv_error() { return last.error.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* zed_conv_warning() { return last.warning.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* zed_conv_note() { return last.note.c_str(); }

}  // extern "C"
