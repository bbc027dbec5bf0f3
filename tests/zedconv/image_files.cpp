/*
 * Builds BMP, PCX and GIF files in memory for the tests. The BMP and PCX makers append each field
 * to a byte vector, low byte first, and check nothing, so a layout with impossible values becomes
 * a file holding those values. The GIF maker hands its tables, frames and rows to giflib, whose
 * output a callback appends to the same kind of vector; there a giflib error throws
 * std::runtime_error.
 */
#include "tests/zedconv/image_files.h"

#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {
namespace {

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// A negative height arrives as its two's complement, so -2 is stored as FE FF FF FF.
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// PCX run-length coding of `n` bytes.
void Code(const std::uint8_t* bytes, std::size_t n, Bytes& out) {
  for (std::size_t i = 0; i < n;) {
    std::size_t k = 1;
    while (i + k < n && k < 63 && bytes[i + k] == bytes[i]) ++k;
    // The low six bits hold the count, hence runs of at most 63. A single byte of 0xC0 or more
    // needs a count of 1 before it, or it would be read as a count itself: 200 alone becomes C1
    // C8, while 5 alone stays 05.
    if (k > 1 || (bytes[i] & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | k));
    out.push_back(bytes[i]);
    i += k;
  }
}

}  // namespace

std::vector<pc::Rgb> ProgramPalette(std::size_t count) {
  return {pc::DefaultPalette().begin(),
          pc::DefaultPalette().begin() + static_cast<std::ptrdiff_t>(count)};
}

Bytes PaddedRows(const Bytes& rows, std::size_t rowBytes) {
  Bytes out;
  // Each row starts at a multiple of 4 in `out`, so padding the total size pads the row: 01 2F
  // becomes 01 2F 00 00. `rowBytes` must be above 0, as the loop steps by it.
  for (std::size_t at = 0; at < rows.size(); at += rowBytes) {
    out.insert(out.end(), rows.begin() + static_cast<std::ptrdiff_t>(at),
               rows.begin() + static_cast<std::ptrdiff_t>(std::min(at + rowBytes, rows.size())));
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

Bytes MakeBmp(const BmpLayout& b) {
  Bytes info;
  Put32(info, b.infoSize);
  if (b.infoSize == 12) {
    Put16(info, static_cast<std::uint32_t>(b.width));
    Put16(info, static_cast<std::uint32_t>(b.height));
    Put16(info, static_cast<std::uint32_t>(b.planes));
    Put16(info, static_cast<std::uint32_t>(b.bits));
  } else {
    Put32(info, static_cast<std::uint32_t>(b.width));
    Put32(info, static_cast<std::uint32_t>(b.height));
    Put16(info, static_cast<std::uint32_t>(b.planes));
    Put16(info, static_cast<std::uint32_t>(b.bits));
    Put32(info, b.compression);
    Put32(info, static_cast<std::uint32_t>(b.pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, b.colorsUsed);
    Put32(info, 0);
    // A 40-byte header is already full here and takes no mask; 52 bytes have room for three, 56
    // and more for all four. The resize then fills longer headers with zeros.
    for (std::size_t i = 0; i < 4 && info.size() < b.infoSize; ++i) Put32(info, b.masks[i]);
    info.resize(b.infoSize, 0);
    if (b.infoSize == 40 && (b.compression == 3 || b.compression == 6))
      for (std::size_t i = 0; i < (b.compression == 6 ? 4u : 3u); ++i) Put32(info, b.masks[i]);
  }
  for (const pc::Rgb& c : b.palette) {
    info.insert(info.end(), {c.b, c.g, c.r});
    if (b.infoSize != 12) info.push_back(0);
  }
  // 14 is the length of the file header. A given start is written even when it lies inside the
  // headers; the pixels then still follow the palette, and a later start is reached with zero
  // bytes.
  const std::uint32_t pixelsAt =
      b.pixelsAt ? b.pixelsAt : static_cast<std::uint32_t>(14 + info.size());
  Bytes file = {'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + b.pixels.size()));
  Put32(file, 0);
  Put32(file, pixelsAt);
  file.insert(file.end(), info.begin(), info.end());
  while (file.size() < pixelsAt) file.push_back(0);
  file.insert(file.end(), b.pixels.begin(), b.pixels.end());
  return file;
}

Bytes MakePcx(const PcxLayout& p) {
  const int bytesPerLine = p.bytesPerLine ? p.bytesPerLine : p.width + p.width % 2;
  std::array<std::uint8_t, 128> header{};
  header[0] = 0x0A;
  header[1] = 5;
  header[2] = p.coded ? 1 : 0;
  header[3] = static_cast<std::uint8_t>(p.bits);
  // The window's last column and row are inclusive, hence the - 1; its first ones, bytes 4 to 7,
  // stay 0.
  header[8] = static_cast<std::uint8_t>(p.width - 1);
  header[9] = static_cast<std::uint8_t>((p.width - 1) >> 8);
  header[10] = static_cast<std::uint8_t>(p.height - 1);
  header[11] = static_cast<std::uint8_t>((p.height - 1) >> 8);
  header[65] = static_cast<std::uint8_t>(p.planes);
  header[66] = static_cast<std::uint8_t>(bytesPerLine);
  header[67] = static_cast<std::uint8_t>(bytesPerLine >> 8);
  header[68] = 1;
  Bytes file(header.begin(), header.end());
  if (!p.coded) {
    for (const std::uint8_t b : p.lines) file.push_back(b);
  } else if (p.runsAcrossLines) {
    Code(p.lines.data(), p.lines.size(), file);
  } else {
    const std::size_t line = static_cast<std::size_t>(bytesPerLine) * p.planes;
    // Each scan line is coded by itself, so a run stops at the line's end.
    for (std::size_t at = 0; at < p.lines.size(); at += line)
      Code(p.lines.data() + at, std::min(line, p.lines.size() - at), file);
  }
  if (!p.palette.empty()) {
    file.push_back(0x0C);
    // The block is always the mark and 768 bytes, 769 from the file's end; missing entries are
    // black.
    for (std::size_t i = 0; i < 256; ++i) {
      const pc::Rgb c = i < p.palette.size() ? p.palette[i] : pc::Rgb{0, 0, 0};
      file.insert(file.end(), {c.r, c.g, c.b});
    }
  }
  return file;
}

namespace {

// giflib compares the returned count with `n` and takes a difference for a write error.
int AppendTo(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + n);
  return n;
}

ColorMapObject* MapOf(const std::vector<pc::Rgb>& colours) {
  if (colours.empty()) return nullptr;
  // GifMakeMapObject accepts only powers of two: 3 colours get a table of 4, the last one black.
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < colours.size(); ++i)
    entries[i] = {colours[i].r, colours[i].g, colours[i].b};
  return GifMakeMapObject(size, entries.data());
}

void Check(int result, GifFileType* gif) {
  if (result == GIF_ERROR)
    throw std::runtime_error(std::string("giflib: ") + GifErrorString(gif->Error));
}

}  // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<pc::Rgb>& colours,
              int background, const std::vector<GifFrame>& frames) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendTo, &error);
  if (!gif) throw std::runtime_error("giflib cannot open");
  // The version is part of what EGifPutScreenDesc writes, so it is set first; graphics control
  // blocks belong to GIF89a.
  EGifSetGifVersion(gif, true);
  ColorMapObject* screenMap = MapOf(colours);
  Check(EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, screenMap), gif);
  GifFreeMapObject(screenMap);
  for (const GifFrame& f : frames) {
    // The control block applies to the image that follows it, so it goes before the image
    // descriptor.
    if (f.transparent >= 0) {
      GraphicsControlBlock control{};
      control.TransparentColor = f.transparent;
      GifByteType block[4];
      const std::size_t n = EGifGCBToExtension(&control, block);
      Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), block), gif);
    }
    ColorMapObject* map = MapOf(f.colours);
    Check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, map), gif);
    GifFreeMapObject(map);
    // giflib writes lines in the order given, so interlacing is done here: 9 rows go out as 0, 8,
    // 4, 2, 6, 1, 3, 5, 7.
    std::vector<int> order;
    if (f.interlaced) {
      for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.height; y += step) order.push_back(y);
    } else {
      for (int y = 0; y < f.height; ++y) order.push_back(y);
    }
    for (const int y : order) {
      Bytes row(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
      Check(EGifPutLine(gif, row.data(), f.width), gif);
    }
  }
  // Closing writes the trailer and frees `gif`, so `out` is complete only after this.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("giflib cannot close");
  return out;
}

}  // namespace testing_support
