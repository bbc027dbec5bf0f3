// zedconv's image formats, both ways: every format at its scales gives the picture back cell for
// cell; each reader takes the kinds of file other programs write (bitmaps of every depth and
// coding, PCX of both kinds, GIF frames of every layout) and refuses damaged and hostile ones in
// one line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "tests/zedconv/conv_dir.h"
#include "tests/zedconv/image_files.h"
#include "zedconv/image_reader.h"
#include "zedconv/image_source.h"
#include "zedconv/nearest_color.h"

namespace {

using testing_support::Bytes;
using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::EveryColour;
using testing_support::PictureBytes;
using testing_support::MakeBmp;
using testing_support::MakePcx;
using testing_support::ProgramPalette;

// Each string serves both as the output's extension and as the name FormatOf looks up.
const char* const kFormats[] = {"png", "gif", "bmp", "pcx"};

// The cells of a picture file of `width` x `height`, straight from its bytes.
std::vector<std::uint8_t> CellsOf(const std::string& file, int width, int height) {
  // With no cells given, PictureBytes yields just the lines before the cells, which must match to
  // the byte.
  const std::string head = PictureBytes(width, height, {});
  EXPECT_EQ(file.substr(0, head.size()), head);
  // The mismatch above does not stop the function, so the start is held to the file's length: a
  // file shorter than its head gives no cells instead of a range running backwards.
  return {file.begin() + static_cast<std::ptrdiff_t>(std::min(head.size(), file.size())), file.end()};
}

// The first palette index of a palette colour, as any RGB pixel of it is taken.
std::uint8_t FirstIndexOf(std::uint8_t i) { return zed::conv::NearestColor(pc::DefaultPalette()[i]); }

// An image's indices as its reader hands them out, every pixel exactly once.
struct Indexed {
  int width = 0, height = 0;
  std::vector<pc::Rgb> palette;
  Bytes pixels;
};
// Reads the file through zedconv's own reader rather than through a conversion, so a test can look
// at the written pixels and palette themselves. The rows may come in any order, as from a
// bottom-up bitmap or an interlaced GIF; each is put where its own position says.
Indexed ReadIndexed(const Bytes& file, zed::conv::FileFormat format) {
  zed::conv::MemoryImageSource source(file);
  const auto reader = zed::conv::ReaderFor(format, source);
  Indexed image;
  // Sides of up to 16384 pixels are let through, well above the 480 of the largest image written
  // here. On failure the image returned is 0 x 0, which the callers' checks of its size then
  // report.
  if (!reader->ReadHeader(1 << 14, 1 << 14)) {
    ADD_FAILURE() << reader->detail();
    return image;
  }
  // The bytes copied below mean palette indices only for an indexed image.
  EXPECT_TRUE(reader->header().indexed);
  image.width = reader->header().width;
  image.height = reader->header().height;
  std::vector<int> seen(static_cast<std::size_t>(image.width) * image.height);
  image.pixels.resize(seen.size());
  zed::conv::ImageRow row;
  while (reader->NextRow(row)) {
    for (int i = 0; i < row.count; ++i) {
      // A row may hold a part of its line: with firstX 4 and step 8, its pixels 0, 1 and 2 belong
      // at x 4, 12 and 20.
      const std::size_t at = static_cast<std::size_t>(row.y) * image.width + row.firstX + i * row.step;
      ++seen[at];
      image.pixels[at] = row.pixels[i];
    }
  }
  // The loop ends when NextRow gives false, whatever the cause, so a failure halfway shows up only
  // by asking for the error here.
  EXPECT_EQ(reader->error(), zed::conv::ImageError::None) << reader->detail();
  // A pixel left out counts 0 and one delivered twice counts 2; either makes the number of ones
  // fall short of the number of pixels.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(seen.size()));
  image.palette = reader->header().palette;
  return image;
}

// The lookup's result is dereferenced unchecked, so `extension` must be a name FormatCalled knows.
zed::conv::FileFormat FormatOf(const std::string& extension) {
  return *zed::conv::FormatCalled(extension);
}

class ImageFormats : public ConvDirTest {
 protected:
  // `file` converted to a picture: its cells, checked to be `width` x `height`.
  std::vector<std::uint8_t> Cells(const std::string& name, const Bytes& file, int width, int height) {
    Put(name, file);
    const ConvRun r = Conv({name, "OUT.ZED"});
    EXPECT_EQ(r.code, 0) << r.err;
    return CellsOf(Get("OUT.ZED"), width, height);
  }
};

TEST_F(ImageFormats, EveryFormatAtEveryScaleGivesThePictureBackCellForCell) {
  // 17 x 16 is 272 cells, enough for EveryColour to reach all 256 indices, as its step of 37 is
  // odd. 240 x 240 is the largest picture and 1 x 1 the smallest. The odd widths make bitmap rows
  // and PCX lines need padding at scale 1, and the last two pictures use just one and two colours.
  const struct {
    int w, h;
    std::vector<std::uint8_t> cells;
    std::vector<int> scales;
  } pictures[] = {
      {17, 16, EveryColour(17, 16), {1, 3, 7}},
      {240, 240, EveryColour(240, 240), {1, 2}},
      {1, 1, {255}, {1, 64}},
      {3, 1, {0, 0, 0}, {1, 5}},
      {5, 2, {1, 0, 1, 1, 0, 0, 1, 0, 0, 1}, {1}},
  };
  for (const char* extension : kFormats) {
    for (const auto& p : pictures) {
      for (const int scale : p.scales) {
        SCOPED_TRACE(testing::Message() << extension << ", " << p.w << " x " << p.h << " at scale " << scale);
        const std::string picture = PictureBytes(p.w, p.h, p.cells);
        Put("PIC.ZED", picture);
        const std::string image = std::string("out.") + extension, n = std::to_string(scale);
        ConvRun r = Conv({"PIC.ZED", image, "--scale", n});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Indexed written = ReadIndexed(GetBytes(image), FormatOf(extension));
        ASSERT_EQ(written.width, p.w * scale);
        ASSERT_EQ(written.height, p.h * scale);
        // Only the entries the reader hands out are compared, so a file may hold a shorter table
        // as long as it is the beginning of the programs' palette.
        for (std::size_t i = 0; i < written.palette.size(); ++i) {
          const pc::Rgb a = written.palette[i], b = pc::DefaultPalette()[i];
          ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "palette entry " << i;
        }
        // Integer division finds the cell a pixel belongs to: at scale 3 in the 17-wide picture,
        // pixel 4,7 lies in cell 1,2, which is entry 2 * 17 + 1 = 35.
        for (int y = 0; y < written.height; ++y)
          for (int x = 0; x < written.width; ++x)
            ASSERT_EQ(written.pixels[static_cast<std::size_t>(y) * written.width + x],
                      p.cells[static_cast<std::size_t>(y / scale) * p.w + x / scale])
                << "pixel " << x << "," << y;
        // The scale is given again on the way back, so none has to be worked out and standard
        // error stays empty. The picture must then return byte for byte, its header lines
        // included.
        r = Conv({image, "BACK.ZED", "--scale", n});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(Get("BACK.ZED"), picture);
      }
    }
  }
}

// An image to another image goes through the picture and keeps the scale it was taken at, so
// a chain through every format ends where it began.
TEST_F(ImageFormats, AnImageConvertsToEveryOtherFormatKeepingItsScale) {
  // At scale 8 the 40 x 30 cells become 320 x 240 pixels. That is wider than the 240 cells a
  // picture can have, so the image cannot be taken at a pixel a cell. Cells side by side differ by
  // 37 modulo 256, so no square larger than 8 x 8 is of one colour throughout.
  const std::string picture = PictureBytes(40, 30, EveryColour(40, 30));
  Put("PIC.ZED", picture);
  ASSERT_EQ(Conv({"PIC.ZED", "a.png", "--scale", "8"}).code, 0);
  std::string from = "a.png";
  for (const char* to : {"b.gif", "c.bmp", "d.pcx", "e.png", "f.gif"}) {
    SCOPED_TRACE(std::string(from) + " to " + to);
    // No --scale here: zedconv has to find the 8 from the pixels and use it again for the output.
    const ConvRun r = Conv({from, to, "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "") << "--quiet keeps the scale's note back";
    // Dropping two characters leaves the extension, "gif" from "b.gif", so the names in the list
    // need a stem of one letter.
    const Indexed image = ReadIndexed(GetBytes(to), FormatOf(std::string(to).substr(2)));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    from = to;
  }
  // Without --quiet the same finding of the scale is reported, and the run still succeeds.
  const ConvRun back = Conv({from, "BACK.ZED"});
  ASSERT_EQ(back.code, 0);
  EXPECT_EQ(back.err, "zedconv: f.gif: note: taken at --scale 8, 8 x 8 pixels a cell (40 x 30 cells)\n");
  EXPECT_EQ(Get("BACK.ZED"), picture);
}

TEST_F(ImageFormats, BitmapsOfEveryDepthAndCoding) {
  using testing_support::BmpLayout;
  using testing_support::PaddedRows;
  // A palette that is not the programs' own: its entries are expected as cells 12, 44 and 0. In
  // the 4-bit case the bytes 01 2F are indices 0, 1, 2 and 15; the table has three colours, so 15
  // lies beyond it and becomes 0.
  const std::vector<pc::Rgb> foreign = {{250, 80, 90}, {255, 255, 0}, {0, 0, 0}};
  // Colours for the pixels that carry RGB instead of an index. Such a pixel cannot say which of
  // two equal palette entries it came from, so most of these cases expect FirstIndexOf and not the
  // index used here.
  const pc::Rgb red = pc::DefaultPalette()[40], white = pc::DefaultPalette()[15], two = pc::DefaultPalette()[2];
  // The layouts are filled in by position: header size, width, height, planes, bits, compression,
  // colours used, palette, masks, pixels, start of the pixels. A new field in the middle of
  // BmpLayout would shift them all. In the case with the palette cut short, colours used is 0,
  // which stands for 256 at 8 bits, but the pixels start after 16 entries, at 14 + 40 + 64 = 118,
  // and the table has to end there.
  const struct {
    const char* name;
    // In the first run-length case, 3 5 puts three 5s in the bottom row and 0 0 ends it; 0 3 7 8 9
    // 0 copies three bytes and skips a filler; 0 0 ends that row, 0 2 2 0 moves two cells right, 1
    // 6 writes one 6 and 0 1 ends the image. Cells passed over are 0. In the next case the jump 0
    // 2 0 2 keeps the column: after one 4 it goes on at column 1, two rows up.
    BmpLayout layout;
    int w, h;
    // Cells are listed from the top row down, whereas a positive height stores the bottom row
    // first, so the 1-bit case expects its second pair of bytes before its first. The 16-bit cases
    // expect 15, the palette's white, so a channel of 31 out of 31 has to widen to a full 255.
    std::vector<std::uint8_t> cells;
  } cases[] = {
      {"1 bit, the programs' first two colours, rows from the bottom",
       {40, 9, 2, 1, 1, 0, 0, ProgramPalette(2), {}, PaddedRows({0b10110000, 0b10000000, 0b01010101, 0}, 2), 0},
       9, 2, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1}},
      {"4 bits, three colours of another palette, an index beyond it",
       {40, 4, 1, 1, 4, 0, 3, foreign, {}, PaddedRows({0x01, 0x2F}, 2), 0}, 4, 1, {12, 44, 0, 0}},
      {"8 bits from the top down", {40, 2, -2, 1, 8, 0, 0, ProgramPalette(), {}, PaddedRows({1, 2, 3, 4}, 2), 0},
       2, 2, {1, 2, 3, 4}},
      {"8 bits, OS/2's 12-byte header and 3-byte entries",
       {12, 2, 1, 1, 8, 0, 0, ProgramPalette(), {}, PaddedRows({200, 201}, 2), 0}, 2, 1, {200, 201}},
      {"8 bits, the palette cut short where the pixels start",
       {40, 2, 1, 1, 8, 0, 0, ProgramPalette(16), {}, PaddedRows({7, 15}, 2), 0}, 2, 1, {7, 15}},
      {"8 bits, run-length coded: runs, a stretch as it stands, row ends, a jump, the end early",
       {40, 4, 3, 1, 8, 1, 0, ProgramPalette(), {},
        {3, 5, 0, 0, 0, 3, 7, 8, 9, 0, 0, 0, 0, 2, 2, 0, 1, 6, 0, 1}, 0},
       4, 3, {0, 0, 6, 0, 7, 8, 9, 0, 5, 5, 5, 0}},
      {"8 bits, run-length coded: a jump up past a row", {40, 2, 3, 1, 8, 1, 0, ProgramPalette(), {},
                                                          {1, 4, 0, 2, 0, 2, 1, 9, 0, 1}, 0},
       2, 3, {0, 9, 0, 0, 4, 0}},
      {"4 bits, run-length coded", {40, 8, 1, 1, 4, 2, 0, ProgramPalette(16), {},
                                    {5, 0x12, 0, 3, 0x34, 0x50, 0, 1}, 0},
       8, 1, {1, 2, 1, 2, 1, 3, 4, 5}},
      {"24 bits", {40, 3, 1, 1, 24, 0, 0, {}, {}, PaddedRows({red.b, red.g, red.r, white.b, white.g, white.r, 90, 80, 250}, 9), 0},
       3, 1, {FirstIndexOf(40), FirstIndexOf(15), 12}},
      {"32 bits, the fourth byte 0 and no alpha mask: opaque",
       {40, 1, 1, 1, 32, 0, 0, {}, {}, {two.b, two.g, two.r, 0}, 0}, 1, 1, {FirstIndexOf(2)}},
      {"32 bits, a version 5 header's alpha mask: a clear pixel is 0",
       {124, 2, 1, 1, 32, 3, 0, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {two.b, two.g, two.r, 255, 255, 255, 255, 0}, 0},
       2, 1, {FirstIndexOf(2), 0}},
      {"16 bits, 5-6-5 masks after the header", {40, 2, 1, 1, 16, 3, 0, {}, {0xF800, 0x07E0, 0x001F, 0},
                                                  PaddedRows({0xFF, 0xFF, 0, 0}, 4), 0},
       2, 1, {15, 0}},
      {"16 bits, 5-5-5", {40, 1, 1, 1, 16, 0, 0, {}, {}, PaddedRows({0xFF, 0x7F}, 2), 0}, 1, 1, {15}},
      {"pixels starting past the palette", {40, 1, 1, 1, 8, 0, 0, ProgramPalette(), {}, {33, 0, 0, 0}, 14 + 40 + 1024 + 10},
       1, 1, {33}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cells("in.bmp", MakeBmp(c.layout), c.w, c.h), c.cells);
  }
}

TEST_F(ImageFormats, PcxOfBothKinds) {
  using testing_support::PcxLayout;
  // By position: width, height, planes, bits, bytes per line, coded, lines, runs across lines,
  // palette. Bytes per line of 0 lets MakePcx round the width up to even, so the 3-wide case has
  // four bytes a line and its fourth must not become a cell; nor may the 99s of the longer lines.
  const struct {
    const char* name;
    PcxLayout layout;
    // In the 24-bit case a line holds all its reds, then greens, then blues: 250 255, 80 255, 90
    // 255 are the pixels 250,80,90 and 255,255,255, hence 12 and 15.
    std::vector<std::uint8_t> cells;
  } cases[] = {
      {"8 bits, an odd width padded to an even line", {3, 2, 1, 8, 0, true, {1, 2, 3, 0, 200, 200, 200, 0}, false, ProgramPalette()},
       {1, 2, 3, 200, 200, 200}},
      {"8 bits, not coded", {3, 1, 1, 8, 4, false, {250, 251, 252, 0}, false, ProgramPalette()}, {250, 251, 252}},
      {"a run from one line into the next", {2, 2, 1, 8, 2, true, {7, 7, 7, 7}, true, ProgramPalette()}, {7, 7, 7, 7}},
      {"lines longer than the width", {2, 1, 1, 8, 6, true, {9, 10, 99, 99, 99, 99}, false, ProgramPalette()}, {9, 10}},
      {"another palette", {2, 1, 1, 8, 2, true, {0, 1}, false, {{250, 80, 90}, {255, 255, 0}}}, {12, 44}},
      {"24 bits in three planes", {2, 1, 3, 8, 2, true, {250, 255, 80, 255, 90, 255}, false, {}}, {12, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cells("in.pcx", MakePcx(c.layout), c.layout.width, c.layout.height), c.cells);
  }
}

TEST_F(ImageFormats, GifFramesOfEveryLayout) {
  using testing_support::GifFrame;
  using testing_support::MakeGif;
  const auto ours = ProgramPalette();
  // Yellow is in the programs' palette and 250,80,90 is not, which is why the note expected below
  // speaks of 1 colour although the frame uses two.
  const std::vector<pc::Rgb> foreign = {{250, 80, 90}, {255, 255, 0}};
  // MakeGif takes a frame's pixels from the top row down even when it interlaces them, so the
  // interlaced case expects them back in that same order. In the case partly off the screen, the 3
  // x 2 frame sits at 1,1 of a 2 x 2 screen: only its first pixel falls inside, and the background
  // 9 fills the other three cells. A screen of no size takes its size from the frame.
  const struct {
    const char* name;
    Bytes gif;
    int w, h;
    std::vector<std::uint8_t> cells;
    // All that standard error holds; empty means that the conversion has nothing to remark on.
    std::string err;
  } cases[] = {
      {"interlaced", MakeGif(1, 9, ours, 0, {{0, 0, 1, 9, true, {}, -1, {10, 11, 12, 13, 14, 15, 16, 17, 18}}}), 1, 9,
       {10, 11, 12, 13, 14, 15, 16, 17, 18}, ""},
      {"a transparent colour", MakeGif(3, 1, ours, 0, {{0, 0, 3, 1, false, {}, 6, {5, 6, 7}}}), 3, 1, {5, 0, 7}, ""},
      {"a frame smaller than the screen: the background around it",
       MakeGif(4, 3, ours, 9, {{1, 1, 2, 1, false, {}, -1, {3, 4}}}), 4, 3, {9, 9, 9, 9, 9, 3, 4, 9, 9, 9, 9, 9}, ""},
      {"a frame partly off the screen", MakeGif(2, 2, ours, 9, {{1, 1, 3, 2, false, {}, -1, {1, 2, 3, 4, 5, 6}}}), 2, 2,
       {9, 9, 9, 1}, ""},
      {"a table of the frame's own", MakeGif(2, 1, ours, 0, {{0, 0, 2, 1, false, foreign, -1, {0, 1}}}), 2, 1, {12, 44},
       "zedconv: in.gif: note: 1 colour is none of the palette's and took the nearest palette colour\n"},
      {"two frames", MakeGif(2, 1, ours, 0, {{0, 0, 2, 1, false, {}, -1, {1, 2}}, {0, 0, 2, 1, false, {}, -1, {3, 4}}}),
       2, 1, {1, 2}, "zedconv: in.gif: note: it holds more than one frame; the first is taken\n"},
      {"a screen of no size", MakeGif(0, 0, ours, 0, {{0, 0, 2, 1, false, {}, -1, {30, 31}}}), 2, 1, {30, 31}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("in.gif", c.gif);
    const ConvRun r = Conv({"in.gif", "OUT.ZED"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(CellsOf(Get("OUT.ZED"), c.w, c.h), c.cells);
  }
}

struct Hostile {
  const char* name;
  const char* file;
  Bytes bytes;
  std::string message;  // after "zedconv: FILE: "
};

// Each reader's refusals: one line naming what is wrong, exit status 1, nothing written.
TEST_F(ImageFormats, DamagedAndHostileFilesAreRefusedInOneLine) {
  using testing_support::BmpLayout;
  using testing_support::GifFrame;
  using testing_support::MakeGif;
  using testing_support::PcxLayout;
  const auto ours = ProgramPalette();
  // 16 bytes of pixels, of which the cut leaves 11, so the headers and palette are whole and the
  // end comes within the rows.
  Bytes truncatedBmp = MakeBmp({40, 4, 4, 1, 8, 0, 0, ours, {}, Bytes(16, 1), 0});
  truncatedBmp.resize(truncatedBmp.size() - 5);
  Bytes truncatedGif = MakeGif(40, 40, ours, 0, {{0, 0, 40, 40, false, {}, -1, EveryColour(40, 40)}});
  truncatedGif.resize(truncatedGif.size() / 2);
  // giflib writes no such file: the screen without a table, a frame of 2 x 1 pixels.
  const Bytes noTableGif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0,
                            2,   0,   1,   0,   0,   2,   2, 0x44, 0x0A, 0, ';'};
  // The flags 0x80 announce a table of two colours, black and white; the trailer follows at once.
  const Bytes onlyTrailer = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, ';'};
  Bytes pcxNoMarker = MakePcx({2, 1, 1, 8, 2, true, {1, 2}, false, ours});
  // The palette block is its mark and 256 * 3 bytes, so the mark is the 769th byte from the end.
  pcxNoMarker[pcxNoMarker.size() - 769] = 0;
  // Uncoded, 4 x 4 pixels in three planes are 48 bytes; the cut leaves 45.
  Bytes truncatedPcx = MakePcx({4, 4, 3, 8, 4, false, Bytes(48, 1), false, {}});
  truncatedPcx.resize(truncatedPcx.size() - 3);
  Bytes backwardsPcx = MakePcx({2, 1, 1, 8, 2, true, {1, 2}, false, ours});
  // Byte 4 is the low byte of the window's left edge. The right edge is 1 for a width of 2, so the
  // window runs from 9 to 1.
  backwardsPcx[4] = 9;  // its window starts right of where it ends
  // The bitmap of 100000 x 100000 has no pixel bytes, yet its size is what must be reported, so
  // the size has to be judged before the data. The wide GIF frame is measured by its own 4000
  // pixels and not by its screen's 2. The last PCX is 128 bytes of header and 2 of pixels, too
  // short to hold 769 bytes of palette.
  const Hostile cases[] = {
      {"a bitmap cut short", "a.bmp", truncatedBmp, "not a readable BMP (the file ends early)"},
      {"a bitmap of no width", "b.bmp", MakeBmp({40, 0, 1, 1, 8, 0, 0, ours, {}, {}, 0}), "not a readable BMP (it has no pixels)"},
      {"a bitmap claiming a huge size", "c.bmp", MakeBmp({40, 100000, 100000, 1, 24, 0, 0, {}, {}, {}, 0}),
       "the image is 100000 x 100000 pixels; a picture has at most 240 x 240 cells"},
      {"a bitmap of 3 bits a pixel", "d.bmp", MakeBmp({40, 1, 1, 1, 3, 0, 0, {}, {}, {0, 0, 0, 0}, 0}),
       "a kind of BMP zedconv does not read (3 bits a pixel)"},
      {"a bitmap holding a JPEG", "e.bmp", MakeBmp({40, 1, 1, 1, 24, 4, 0, {}, {}, {0xFF, 0xD8}, 0}),
       "a kind of BMP zedconv does not read (a bitmap holding a JPEG)"},
      {"a bitmap whose pixels start inside its header", "f.bmp", MakeBmp({40, 1, 1, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}, 20}),
       "not a readable BMP (its pixels start inside its header)"},
      {"run-length coding of 24 bits", "g.bmp", MakeBmp({40, 1, 1, 1, 24, 1, 0, {}, {}, {0, 1}, 0}),
       "not a readable BMP (run-length coding of 24 bits a pixel)"},
      {"run-length data cut short", "h.bmp", MakeBmp({40, 4, 2, 1, 8, 1, 0, ours, {}, {4, 1, 0}, 0}),
       "not a readable BMP (the file ends early)"},
      {"two planes", "i.bmp", MakeBmp({40, 1, 1, 2, 24, 0, 0, {}, {}, {1, 2, 3, 0}, 0}), "not a readable BMP (2 planes)"},
      {"a GIF cut short", "a.gif", truncatedGif, "not a readable GIF (the file ends early)"},
      {"a GIF without a colour table", "b.gif", noTableGif, "not a readable GIF (no colour table)"},
      {"a GIF without an image", "c.gif", onlyTrailer, "not a readable GIF (no image)"},
      {"a GIF frame far wider than its screen", "d.gif", MakeGif(2, 1, ours, 0, {{0, 0, 4000, 1, false, {}, -1, Bytes(4000)}}),
       "the image is 4000 x 1 pixels; a picture has at most 240 x 240 cells"},
      {"a GIF screen too large", "e.gif", MakeGif(5000, 1, ours, 0, {{0, 0, 1, 1, false, {}, -1, {0}}}),
       "the image is 5000 x 1 pixels; a picture has at most 240 x 240 cells"},
      {"a PCX without its palette's mark", "a.pcx", pcxNoMarker, "not a readable PCX (no 256-colour palette at its end)"},
      {"a PCX cut short", "b.pcx", truncatedPcx, "not a readable PCX (the file ends early)"},
      {"a PCX whose window ends before it starts", "c.pcx", backwardsPcx, "not a readable PCX (its window ends before it starts)"},
      {"a PCX of 4 bits", "d.pcx", MakePcx({2, 1, 1, 4, 2, true, {0x12}, false, {}}),
       "a kind of PCX zedconv does not read (1 plane of 4 bits; zedconv reads 8-bit images with their palette and 24-bit ones)"},
      {"a PCX whose lines are shorter than its width", "e.pcx", MakePcx({8, 1, 1, 8, 2, true, {1, 2}, false, ours}),
       "not a readable PCX (its rows are shorter than its width)"},
      {"an 8-bit PCX too short for any palette", "f.pcx", MakePcx({2, 1, 1, 8, 2, true, {1, 2}, false, {}}),
       "not a readable PCX (no 256-colour palette)"},
  };
  // The output exists beforehand with contents no conversion would write, so a refusal that opened
  // or emptied it would show.
  Put("KEEP.ZED", "old");
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    Put(c.file, c.bytes);
    const ConvRun r = Conv({c.file, "KEEP.ZED"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, std::string("zedconv: ") + c.file + ": " + c.message + "\n");
    EXPECT_EQ(Get("KEEP.ZED"), "old");
  }
}

}  // namespace
