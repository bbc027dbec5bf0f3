// Writes the fuzz targets' seed corpus: picture and clipboard files as the programs' own writer
// makes them (with the edge cases the readers must take: short files, oversized and non-number
// sizes, CR, LF and SUB cells, long titles and lines past the readers' bound, files longer than
// any picture), number texts, and PNGs: the project's own (given after DIR), the PNG writer's at
// every bit depth and at scales, libpng's of every colour type, and ones put together chunk by
// chunk to claim what they do not hold. Usage: fuzz_seed_corpus DIR [PNG...]
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "picture/byte_stream.h"
#include "picture/picture_file.h"
#include "palette/palette.h"
#include "pc/clipboard_text.h"
#include "png/png_writer.h"
#include "tests/png/crafted_png.h"
#include "tests/png/make_png.h"
#include "tests/zedconv/image_files.h"
#include "zedconv/conversions.h"

namespace fs = std::filesystem;

namespace {

// Fills cells 1..width by 1..height of a fresh grid and has the programs' own writer put them
// after the given header. Colours wrap at 256 as they are stored, so a large picture also holds
// CR, LF and SUB as cells. For 2 x 1 with seed 5 the cells are 1 * 5 + 3 = 8 and 2 * 5 + 3 = 13.
std::vector<std::uint8_t> Picture(int width, int height, std::string_view header, int seed) {
  auto grid = std::make_unique<zed::picture::CellGrid>();
  for (int x = 1; x <= width; ++x)
    for (int y = 1; y <= height; ++y) (*grid)[x][y] = static_cast<std::uint8_t>(x * seed + y * 3);
  zed::picture::MemorySink sink;
  zed::picture::WriteCellBlock(sink, header, *grid, 1, 1, width, height);
  return sink.bytes();
}

// The length comes from the view, so zero bytes inside a std::string, such as the long runs of
// zeros.zed, are kept.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// `count` bytes running through every colour, not in step with any row.
std::string Colors(std::size_t count, int step = 1) {
  std::string bytes(count, '\0');
  // An odd step makes i * step take 256 different byte values before it repeats; an even one would
  // reach at most half of them. The i / 253 term shifts the sequence by one every 253 bytes: with
  // step 1, byte 252 is 252 and byte 253 is 254.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * step + i / 253);
  return bytes;
}

// Beyond the 57,648 bytes of the largest picture, where the readers' bounds matter: lines at
// and past the longest a reader looks at (64 KiB), files longer than the cells any program
// keeps, sizes whose cells lie far apart, long runs of zeros (read as holes).
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> BeyondTheLargestPicture() {
  const std::string cells = Colors(300);
  // A line may have 65536 bytes before its CR, so the first seed is just inside the bound and the
  // second one byte over. In line3-64k+1 the digit and 65536 blanks make 65537, which puts the
  // overrun in a number line. wide-allcolors claims far more cells than its 30000 bytes, while
  // tall-allcolors holds exactly 300 * 400 = 120000. zeros.zed has 40000 + 300 + 50000 = 90300
  // bytes for 90000 cells, so 300 lie past the last cell.
  return {
      {"line1-64k.zed", Bytes(std::string(65536, 'T') + "\r\n2\r\n2\r\nabcd")},
      {"line1-64k+1.zed", Bytes(std::string(65537, 'T') + "\r\n2\r\n2\r\nabcd")},
      {"line3-64k+1.zed", Bytes("t\r\n2\r\n2" + std::string(65536, ' ') + "\r\nabcd")},
      {"line2-nocr.zed", Bytes("t\r\n" + std::string(70000, '7'))},
      {"240x240-tail.zed", [] {
         // The header still says 240 x 240, so the 20000 bytes added here follow the last of the
         // 57600 cells the sizes account for.
         auto bytes = Picture(240, 240, zed::picture::PictureFileHeader, 11);
         const std::string tail = Colors(20000, 7);
         bytes.insert(bytes.end(), tail.begin(), tail.end());
         return bytes;
       }()},
      {"300x300.zed", Bytes("t\r\n300\r\n300\r\n" + Colors(90000, 3))},
      {"wide-allcolors.zed", Bytes("t\r\n2147483647\r\n1\r\n" + Colors(30000, 5))},
      {"tall-allcolors.zed", Bytes("t\r\n300\r\n400\r\n" + Colors(120000, 11))},
      {"zeros.zed", Bytes("t\r\n300\r\n300\r\n" + std::string(40000, '\0') + cells +
                          std::string(50000, '\0'))},
  };
}

// An indexed PNG as zedconv writes it: `width` x `height` cells of colours 0..highest, each
// `scale` x `scale` pixels.
std::vector<std::uint8_t> WrittenPng(int width, int height, int highest, int scale) {
  // One byte per pixel, for a single row. The lambda refills this same buffer for each row asked
  // for, so a returned pointer holds its row only until the next call.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * scale);
  return pc::EncodeIndexedPng(width * scale, height * scale, pc::DefaultPalette(), [&](int y) {
    // Here x and y count pixels, and dividing by scale first gives all pixels of a block the same
    // colour. With scale 3, pixel (4, 7) lies in cell (1, 2) and gets 1 * 5 + 2 * 3 = 11, if
    // highest is at least 11. The remainder keeps colours within 0..highest.
    for (std::size_t x = 0; x < row.size(); ++x)
      row[x] = static_cast<std::uint8_t>((x / scale * 5 + static_cast<std::size_t>(y / scale) * 3) %
                                         (highest + 1));
    return row.data();
  }, pc::PngEffort::Smallest);
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Pngs() {
  using testing_support::MakePng;
  // A shared pool of sample bytes for the MakePng images: 64 x 64 pixels at 8 bytes each, more
  // than any image below needs, even the 17 x 13 RGBA one with its 884 bytes.
  std::vector<std::uint8_t> samples(64 * 64 * 8);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 13 + i / 7);
  // Four entries are exactly what a 2-bit index can name, so no pixel of palette2-trns can point
  // past the palette.
  const std::vector<pc::Rgb> fourColours = {{0, 0, 0}, {250, 80, 90}, {0, 0, 170}, {255, 255, 255}};
  // The one row of the 2 x 1 grey image in text.png: filter type 0, then the pixels 7 and 9.
  const std::uint8_t pixels[] = {0, 7, 9};
  // A tEXt chunk is a keyword, a zero byte and the text, here "Key" and "value".
  const std::vector<std::uint8_t> text = {'K', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'};
  const std::vector<std::uint8_t> chunks[] = {
      testing_support::PngChunk("tEXt", text),
      testing_support::PngChunk("IDAT", testing_support::Deflated(pixels, 1))};
  return {
      {"written-1bit.png", WrittenPng(9, 5, 1, 1)},
      {"written-2bit.png", WrittenPng(7, 3, 3, 1)},
      {"written-4bit.png", WrittenPng(16, 16, 15, 1)},
      {"written-8bit.png", WrittenPng(40, 30, 255, 1)},
      {"written-240.png", WrittenPng(240, 240, 255, 1)},
      {"written-scale3.png", WrittenPng(20, 10, 200, 3)},
      {"written-scale16.png", WrittenPng(20, 15, 30, 16)},
      {"grey1.png", MakePng({13, 3, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, samples})},
      {"grey4-interlaced.png", MakePng({9, 9, PNG_COLOR_TYPE_GRAY, 4, true, {}, {}, samples})},
      {"grey16-key.png", MakePng({5, 4, PNG_COLOR_TYPE_GRAY, 16, false, {}, {0, 13}, samples})},
      {"grey-alpha.png", MakePng({6, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, samples})},
      {"rgb8.png", MakePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, samples})},
      {"rgb16-interlaced.png", MakePng({11, 7, PNG_COLOR_TYPE_RGB, 16, true, {}, {}, samples})},
      {"rgba8-interlaced.png", MakePng({17, 13, PNG_COLOR_TYPE_RGBA, 8, true, {}, {}, samples})},
      {"rgba16.png", MakePng({4, 4, PNG_COLOR_TYPE_RGBA, 16, false, {}, {}, samples})},
      {"palette2-trns.png", MakePng({10, 10, PNG_COLOR_TYPE_PALETTE, 2, false, fourColours, {0, 128}, samples})},
      {"palette8-blocks.png", MakePng({484, 4, PNG_COLOR_TYPE_PALETTE, 8, false, fourColours, {}, {}})},
      {"text.png", testing_support::PngWithChunks(testing_support::PngStart(2, 1, 8, PNG_COLOR_TYPE_GRAY), chunks)},
      {"claims-text.png", testing_support::PngClaimingALongChunk("tEXt")},
      {"claims-itext.png", testing_support::PngClaimingALongChunk("iTXt")},
      {"claims-15360.png", testing_support::PngClaimingAHugeImage()},
      {"bomb.png", testing_support::DeflateBombPng()},
  };
}

using Seeds = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

// `width` x `height` cells of colours 0..highest as zedconv writes them in `format`, each
// `scale` x `scale` pixels.
std::vector<std::uint8_t> Written(zed::conv::FileFormat format, int width, int height, int highest, int scale) {
  // The grid is 1-based like the one in Picture, so the pattern starts at cell (1, 1) with 8 %
  // (highest + 1), not at 0 as in WrittenPng.
  zed::conv::Cells cells{std::make_unique<zed::picture::CellGrid>(), width, height};
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) (*cells.grid)[x][y] = static_cast<std::uint8_t>((x * 5 + y * 3) % (highest + 1));
  zed::picture::MemorySink sink;
  zed::conv::WriteCells(format, sink, cells, scale);
  return sink.bytes();
}

// The names end in a dot because main appends the format's extension: "written-2." becomes
// "written-2.bmp" for the BMP target.
Seeds WrittenImages(zed::conv::FileFormat format) {
  return {
      {"written-2.", Written(format, 9, 5, 1, 1)},      {"written-16.", Written(format, 16, 16, 15, 1)},
      {"written-256.", Written(format, 40, 30, 255, 1)}, {"written-scale3.", Written(format, 20, 10, 200, 3)},
      {"written-scale16.", Written(format, 20, 15, 30, 16)},
  };
}

Seeds Bitmaps() {
  using testing_support::MakeBmp;
  using testing_support::ProgramPalette;
  // Three colours for the 4-bit image, whose bytes 0x01 0x2F are the indices 0, 1, 2 and 15: the
  // last lies past the palette's end.
  const std::vector<pc::Rgb> foreign = {{250, 80, 90}, {255, 255, 0}, {0, 0, 0}};
  std::vector<std::uint8_t> rgb(12 * 5 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 37);
  // BMP rows are padded to four bytes, hence the zeros after short rows; a negative height stores
  // the top row first. The rle8 data is a run of three 5s, end of line, the literals 7 8 9 with a
  // pad byte to keep the length even, end of line, a move two to the right, one 6, a move by one
  // row, and end of bitmap. In rle4 the pair 5, 0x12 gives 1 2 1 2 1, and 0, 3, 0x34, 0x50 the
  // literals 3 4 5.
  return {
      {"1bit.bmp", MakeBmp({40, 9, 2, 1, 1, 0, 0, ProgramPalette(2), {}, {0xB0, 0x80, 0, 0, 0x55, 0, 0, 0}, 0})},
      {"4bit-foreign.bmp", MakeBmp({40, 4, 1, 1, 4, 0, 3, foreign, {}, {0x01, 0x2F, 0, 0}, 0})},
      {"8bit-topdown.bmp", MakeBmp({40, 2, -2, 1, 8, 0, 0, ProgramPalette(), {}, {1, 2, 0, 0, 3, 4, 0, 0}, 0})},
      {"os2.bmp", MakeBmp({12, 2, 1, 1, 8, 0, 0, ProgramPalette(), {}, {200, 201, 0, 0}, 0})},
      {"rle8.bmp", MakeBmp({40, 4, 3, 1, 8, 1, 0, ProgramPalette(), {},
                            {3, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 2, 0, 1, 6, 0, 2, 0, 1, 0, 1}, 0})},
      {"rle4.bmp", MakeBmp({40, 8, 2, 1, 4, 2, 0, ProgramPalette(16), {}, {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 8, 0x77, 0, 1}, 0})},
      {"24bit.bmp", MakeBmp({40, 12, 5, 1, 24, 0, 0, {}, {}, testing_support::PaddedRows(rgb, 36), 0})},
      {"32bit-v5-alpha.bmp", MakeBmp({124, 2, 1, 1, 32, 3, 0, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                      {1, 2, 3, 255, 4, 5, 6, 0}, 0})},
      {"16bit-565.bmp", MakeBmp({40, 2, 1, 1, 16, 3, 0, {}, {0xF800, 0x07E0, 0x001F, 0}, {0xFF, 0xFF, 0x12, 0x34}, 0})},
      {"16bit-555.bmp", MakeBmp({40, 3, 1, 1, 16, 0, 0, {}, {}, {0xFF, 0x7F, 0x10, 0x42, 0, 0, 0, 0}, 0})},
  };
}

Seeds Pcxs() {
  using testing_support::MakePcx;
  using testing_support::ProgramPalette;
  // Four rows of three 10-byte planes. The values start at 200 because PCX run coding takes bytes
  // from 192 up as run counts, so such a colour must itself be written as a run.
  std::vector<std::uint8_t> planes(10 * 4 * 3);
  for (std::size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<std::uint8_t>(i * 29 + 200);
  // The 3-pixel rows carry a fourth byte, as PCX rows have an even length. In runs-across both
  // 2-pixel rows are colour 7, so that a run can go on past a row's end.
  return {
      {"8bit-odd.pcx", MakePcx({3, 2, 1, 8, 0, true, {1, 2, 3, 0, 200, 200, 200, 0}, false, ProgramPalette()})},
      {"8bit-plain.pcx", MakePcx({3, 1, 1, 8, 4, false, {250, 251, 252, 0}, false, ProgramPalette()})},
      {"runs-across.pcx", MakePcx({2, 2, 1, 8, 2, true, {7, 7, 7, 7}, true, ProgramPalette()})},
      {"foreign.pcx", MakePcx({2, 1, 1, 8, 2, true, {0, 1}, false, {{250, 80, 90}, {255, 255, 0}}})},
      {"24bit.pcx", MakePcx({10, 4, 3, 8, 10, true, planes, false, {}})},
  };
}

Seeds Gifs() {
  using testing_support::MakeGif;
  const auto ours = testing_support::ProgramPalette();
  // Nine rows give every GIF interlace pass something to do, the first pass two rows (0 and 8). In
  // off-screen the 3 x 2 frame starts at (1, 1) of a 2 x 2 screen, so only its first pixel falls
  // inside. The frame of offset covers 2 of 12 pixels, and no-screen has a frame on a 0 x 0
  // screen.
  return {
      {"interlaced.gif", MakeGif(1, 9, ours, 0, {{0, 0, 1, 9, true, {}, -1, {10, 11, 12, 13, 14, 15, 16, 17, 18}}})},
      {"transparent.gif", MakeGif(3, 1, ours, 0, {{0, 0, 3, 1, false, {}, 6, {5, 6, 7}}})},
      {"offset.gif", MakeGif(4, 3, ours, 9, {{1, 1, 2, 1, false, {}, -1, {3, 4}}})},
      {"off-screen.gif", MakeGif(2, 2, ours, 9, {{1, 1, 3, 2, false, {}, -1, {1, 2, 3, 4, 5, 6}}})},
      {"local-table.gif", MakeGif(2, 1, ours, 0, {{0, 0, 2, 1, false, {{250, 80, 90}, {255, 255, 0}}, -1, {0, 1}}})},
      {"two-frames.gif", MakeGif(2, 1, ours, 0, {{0, 0, 2, 1, false, {}, -1, {1, 2}}, {0, 0, 2, 1, false, {}, -1, {3, 4}}})},
      {"no-screen.gif", MakeGif(0, 0, ours, 0, {{0, 0, 2, 1, false, {}, -1, {30, 31}}})},
  };
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the target's directory on demand and replaces a file of the same name, so the program
// can run again over an existing corpus. Seeds no longer listed here are not removed.
void Write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This also catches a failed open, since the stream then stays in its failed state through the
  // write. main does not catch the exception, so the run ends at the first file that fails.
  if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seed_corpus DIR [PNG...]\n");
    return 2;
  }
  const fs::path root = argv[1];
  // By the reading rules a lone LF does not end a line: lf.zed's first line is "title\n2" and its
  // width is 1. In sub.zed the SUB stops the title and stays in place, so both sizes read as empty
  // lines. long.zed's title exceeds the 255 characters kept, and short.zed ends before its first
  // cell.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> pictures = {
      {"2x1.zed", Picture(2, 1, zed::picture::PictureFileHeader, 5)},
      {"1x1.zed", Picture(1, 1, zed::picture::PictureFileHeader, 1)},
      {"40x40.zed", Picture(40, 40, zed::picture::PictureFileHeader, 7)},
      {"240x240.zed", Picture(240, 240, zed::picture::PictureFileHeader, 11)},
      {"240x1.zed", Picture(240, 1, zed::picture::PictureFileHeader, 13)},
      {"short.zed", Bytes("ZEDcells 256 colors picture, ver 2.3\r\n2\r\n2\r\n")},
      {"wide.zed", Bytes("t\r\n300\r\n2\r\n\x01\x02\x03")},
      {"blank.zed", Bytes("t\r\n 40\r\n$2\r\nabcd\x0d\x0a\x1a")},
      {"nonumber.zed", Bytes("t\r\n40 \r\nabc\r\nxx")},
      {"lf.zed", Bytes("title\n2\r\n1\r\n\n\r")},
      {"sub.zed", Bytes("ti\x1atle\r\n2\r\n2\r\n")},
      {"long.zed", Bytes(std::string(300, 'T') + "\r\n2\r\n1\r\nab")},
      {"empty.zed", {}},
  };
  // The paste keeps only the low byte of each size, so wrap.tmp's 257 x 255 is a block of 1 x 255
  // with one byte of data. 255x255-tail needs 65025 bytes and has 70000.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> clipboards = {
      {"3x2.tmp", Picture(3, 2, zed::picture::ClipboardFileHeader, 5)},
      {"3x1.tmp", Picture(3, 1, zed::picture::ClipboardFileHeader, 9)},
      {"1x5.tmp", Picture(1, 5, zed::picture::ClipboardFileHeader, 2)},
      {"240x240.tmp", Picture(240, 240, zed::picture::ClipboardFileHeader, 3)},
      {"zeros.tmp", Bytes("c\r\n2\r\n2\r\n\0\x0d\0\x1a")},
      {"wrap.tmp", Bytes("c\r\n257\r\n255\r\n\x05")},
      {"line-64k.tmp", Bytes(std::string(65536, 'c') + "\r\n3\r\n2\r\nabcdef")},
      {"line-64k+1.tmp", Bytes(std::string(65537, 'c') + "\r\n3\r\n2\r\nabcdef")},
      {"255x255-tail.tmp", Bytes("c\r\n255\r\n255\r\n" + Colors(70000, 3))},
  };
  for (auto& seed : BeyondTheLargestPicture()) pictures.push_back(std::move(seed));
  // 2147483647 and -2147483648 are the ends of the 32-bit range, and 2147483648 is one past it.
  const char* numbers[] = {" 40", "+40", "040", "$28", "-5", "-$10", "$ffffffff", "2147483647",
                           "-2147483648", "2147483648", "40 ", "abc", "4_", "$", "-", "99999999999"};

  // Each target has a directory of its own, so a picture meant for several of them is written once
  // for each.
  for (const auto& [name, bytes] : pictures) {
    Write(root / "fuzz_picture_readers", name, bytes);
    Write(root / "fuzz_editor_load", name, bytes);
    Write(root / "fuzz_viewer_read", name, bytes);
    Write(root / "fuzz_image_loader", name, bytes);
  }
  for (const auto& [name, bytes] : clipboards) {
    Write(root / "fuzz_paste_reader", name, bytes);
    // The clipboard's text form takes the blocks and, of those a cut writes, their text.
    const std::string file(bytes.begin(), bytes.end());
    Write(root / "fuzz_clipboard_text", name, bytes);
    // An empty result means there is no text form to write. Otherwise the text goes beside its
    // block, as 3x2.tmp.txt next to 3x2.tmp.
    if (const std::string text = pc::ClipboardTextOf(file); !text.empty())
      Write(root / "fuzz_clipboard_text", name + ".txt", Bytes(text));
  }
  // The files are named by position, 0 to 15, so a text inserted in the middle of the list renames
  // those after it.
  int n = 0;
  for (const char* text : numbers) Write(root / "fuzz_text_to_number", std::to_string(n++), Bytes(text));
  for (const auto& [name, bytes] : Pngs()) Write(root / "fuzz_png_reader", name, bytes);
  const struct {
    const char* target;
    zed::conv::FileFormat format;
    const char* extension;
    Seeds crafted;
  } images[] = {{"fuzz_bmp_reader", zed::conv::FileFormat::Bmp, "bmp", Bitmaps()},
                {"fuzz_pcx_reader", zed::conv::FileFormat::Pcx, "pcx", Pcxs()},
                {"fuzz_gif_reader", zed::conv::FileFormat::Gif, "gif", Gifs()}};
  for (const auto& i : images) {
    for (const auto& [name, bytes] : WrittenImages(i.format))
      Write(root / i.target, name + i.extension, bytes);
    // The crafted names already carry their extension, unlike those of WrittenImages.
    for (const auto& [name, bytes] : i.crafted) Write(root / i.target, name, bytes);
  }
  // The prefix keeps the project's PNGs apart from the seeds made above. Only the file name is
  // used, so of two arguments with the same name the later one replaces the earlier.
  for (int i = 2; i < argc; ++i)
    Write(root / "fuzz_png_reader", "project-" + fs::path(argv[i]).filename().string(), ReadFile(argv[i]));
  return 0;
}
