// zedconv and the image programs people have: what ImageMagick and Pillow write, zedconv reads
// cell for cell, and what zedconv writes they read as its indices in the programs' palette.
// The tools come with the test suite's packages (scripts/bootstrap test); a machine without one
// skips its cases, saying so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "png/png_writer.h"
#include "tests/zedconv/conv_dir.h"
#include "zedconv/nearest_color.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;

// Debian's Pillow belongs to Debian's Python, which need not be the first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

bool Runs(const std::string& command) {
  const int status = std::system(("(" + command + ") >/dev/null 2>&1").c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HavePillow() { return Runs(std::string(kPython) + " -c 'import PIL.Image'"); }
bool HaveImageMagick() { return Runs("convert -version"); }

// 24 x 16 cells of colours that are each their colour's first index, so that a file whose
// palette another program reordered still comes back to these cells.
std::vector<std::uint8_t> FirstIndexCells() {
  std::vector<std::uint8_t> firsts;
  for (int i = 0; i < 256; ++i)
    if (zed::conv::NearestColor(pc::DefaultPalette()[i]) == i) firsts.push_back(static_cast<std::uint8_t>(i));
  std::vector<std::uint8_t> cells(24 * 16);
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = firsts[(k * 7) % firsts.size()];
  return cells;
}

class OtherTools : public ConvDirTest {
 protected:
  bool Shell(const std::string& command) {
    return Runs("cd '" + dir.string() + "' && " + command);
  }
  // The file converted to a picture: its bytes, with nothing said on the way.
  std::string Converted(const std::string& file) {
    const ConvRun r = Conv({file, "OUT.ZED"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return Get("OUT.ZED");
  }
};

TEST_F(OtherTools, WhatImageMagickWritesComesBackCellForCell) {
  if (!HaveImageMagick()) GTEST_SKIP() << "no ImageMagick (convert)";
  const std::vector<std::uint8_t> cells = FirstIndexCells();
  Put("ref.png", pc::EncodeIndexedPng(24, 16, pc::DefaultPalette(), [&](int y) { return cells.data() + 24 * y; }));
  const std::string picture = PictureBytes(24, 16, cells);
  const struct {
    const char* file;
    const char* options;
  } cases[] = {
      {"im.gif", ""},
      {"interlaced.gif", "-interlace GIF"},
      {"indexed.bmp", "BMP3:"},
      {"rle8.bmp", "-compress RLE BMP3:"},
      {"true.bmp", "-type TrueColor BMP:"},
      {"alpha.bmp", "-type TrueColorAlpha BMP:"},
      {"indexed.pcx", ""},
      {"true.pcx", "-type TrueColor"},
      {"rgb.png", "-type TrueColor PNG24:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // An output prefix (BMP3:) goes right before the name.
    const std::string options = c.options;
    const std::string target = !options.empty() && options.back() == ':' ? options + c.file : options + " " + c.file;
    ASSERT_TRUE(Shell("convert ref.png " + target)) << target;
    EXPECT_EQ(Converted(c.file), picture);
  }
}

TEST_F(OtherTools, WhatPillowWritesComesBackCellForCell) {
  if (!HavePillow()) GTEST_SKIP() << "no Pillow (python3-pil)";
  const std::vector<std::uint8_t> cells = FirstIndexCells();
  Put("ref.png", pc::EncodeIndexedPng(24, 16, pc::DefaultPalette(), [&](int y) { return cells.data() + 24 * y; }));
  Put("write.py",
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open('ref.png'); im.load()\n"
      "for kind in ('gif', 'bmp', 'pcx', 'png'):\n"
      "    im.save('pil.' + kind)\n"
      "    im.convert('RGB').save('pil-rgb.' + kind)\n"
      "rgba = im.convert('RGBA')\n"
      "rgba.putpixel((0, 0), (10, 200, 30, 0))\n"
      "rgba.save('pil-rgba.png')\n");
  ASSERT_TRUE(Shell(std::string(kPython) + " write.py"));
  const std::string picture = PictureBytes(24, 16, cells);
  for (const char* file : {"pil.gif", "pil.bmp", "pil.pcx", "pil.png", "pil-rgb.gif", "pil-rgb.bmp", "pil-rgb.pcx",
                           "pil-rgb.png"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Converted(file), picture);
  }
  std::vector<std::uint8_t> clear = cells;
  clear[0] = 0;
  EXPECT_EQ(Converted("pil-rgba.png"), PictureBytes(24, 16, clear)) << "a clear pixel is colour 0";
}

// Every index, the palette's repeated colours too, at a scale: Pillow finds the programs'
// palette and each cell's index in its block; ImageMagick each pixel's colour.
TEST_F(OtherTools, WhatZedconvWritesTheyReadAsItsIndices) {
  const bool pillow = HavePillow(), magick = HaveImageMagick();
  if (!pillow && !magick) GTEST_SKIP() << "neither Pillow nor ImageMagick";
  std::vector<std::uint8_t> cells(256);
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<std::uint8_t>((i * 73 + 5) % 256);
  Put("PIC.ZED", PictureBytes(16, 16, cells));
  std::string expected, rgb;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t c = cells[(y / 2) * 16 + x / 2];
      expected += std::to_string(c) + " ";
      const pc::Rgb colour = pc::DefaultPalette()[c];
      for (const std::uint8_t v : {colour.r, colour.g, colour.b}) rgb.push_back(static_cast<char>(v));
    }
  std::string palette;
  for (const pc::Rgb& c : pc::DefaultPalette())
    palette += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " ";
  Put("read.py",
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]); im.load()\n"
      "assert im.mode == 'P' and im.size == (32, 32), (im.mode, im.size)\n"
      "print(' '.join(str(v) for v in im.getpalette()[:768]) + ' ')\n"
      "print(' '.join(str(v) for v in im.getdata()) + ' ')\n");
  for (const char* file : {"out.png", "out.gif", "out.bmp", "out.pcx"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Conv({"PIC.ZED", file, "--scale", "2"}).code, 0);
    if (pillow) {
      ASSERT_TRUE(Shell(std::string(kPython) + " read.py " + file + " > read.txt"));
      const std::string read = Get("read.txt");
      const std::size_t eol = read.find('\n');
      EXPECT_EQ(read.substr(0, eol), palette);
      EXPECT_EQ(read.substr(eol + 1), expected + "\n");
    }
    if (magick) {
      ASSERT_TRUE(Shell(std::string("convert ") + file + " -depth 8 rgb:pixels.rgb"));
      EXPECT_EQ(Get("pixels.rgb"), rgb);
    }
  }
}

// The swatch as Pillow sees it: 16 x 16 pixels, row by row, each the colour of its index.
// (GIMP's .gpl is held to GIMP's own layout by the palette tests: Pillow 9's reader takes
// the Name and Columns lines GIMP writes for colours of their own.)
TEST_F(OtherTools, TheSwatchIsThePaletteInPillow) {
  if (!HavePillow()) GTEST_SKIP() << "no Pillow (python3-pil)";
  ASSERT_EQ(Conv({"--palette", "swatch.png"}).code, 0);
  Put("swatch.py",
      "from PIL import Image\n"
      "swatch = Image.open('swatch.png').convert('RGB')\n"
      "print(swatch.size, ' '.join(str(v) for p in swatch.getdata() for v in p))\n");
  ASSERT_TRUE(Shell(std::string(kPython) + " swatch.py > swatch.txt"));
  std::string palette;
  for (const pc::Rgb& c : pc::DefaultPalette()) {
    if (!palette.empty()) palette += ' ';
    palette += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
  }
  EXPECT_EQ(Get("swatch.txt"), "(16, 16) " + palette + "\n");
}

}  // namespace
