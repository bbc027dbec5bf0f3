// zedconv --palette: the programs' 256 colours as GIMP, JASC, Lospec and Adobe palettes and a
// PNG swatch, each read back by a parser of its published layout; a picture drawn elsewhere in
// the palette read back converts back to exactly its colours.
#include <gtest/gtest.h>
#include <png.h>

#include <sstream>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "tests/png/make_png.h"
#include "tests/zedconv/conv_dir.h"
#include "tests/zedconv/image_files.h"
#include "zedconv/nearest_color.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;
using Palette = std::vector<pc::Rgb>;

// Splits at each terminator and leaves it out of the lines: "a\nb\n" gives "a" and "b". Text after
// the last terminator is not returned, but fails the check below. The helpers here use EXPECT
// because gtest's ASSERT macros need a function returning void.
std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
    lines.push_back(text.substr(at, next - at));
  EXPECT_EQ(at, text.size()) << "the last line ends like the others";
  return lines;
}

// GIMP: "GIMP Palette", then "Name:" and "Columns:" lines and "#" comments, then one colour a
// line, "R G B" and an optional name after white space.
Palette ParseGimp(const std::string& text) {
  // at() throws on an empty file, which gtest reports as a failure, where [] would read out of
  // bounds.
  const std::vector<std::string> lines = Lines(text, "\n");
  EXPECT_EQ(lines.at(0), "GIMP Palette");
  Palette colours;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.starts_with("Name:") || l.starts_with("Columns:") || l.starts_with("#")) continue;
    std::istringstream in(l);
    int r = -1, g = -1, b = -1;
    in >> r >> g >> b;
    // The range is checked on the ints, before the casts below would wrap 256 to 0. Whatever
    // follows the three numbers, such as a name, is ignored.
    EXPECT_TRUE(in && r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255) << l;
    colours.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
  }
  return colours;
}

// JASC: "JASC-PAL", "0100", the count, then "R G B" lines, each ended by CR LF.
Palette ParseJasc(const std::string& text) {
  const std::vector<std::string> lines = Lines(text, "\r\n");
  EXPECT_EQ(lines.at(0), "JASC-PAL");
  EXPECT_EQ(lines.at(1), "0100");
  const std::size_t count = std::stoul(lines.at(2));
  // The count covers the colours alone, so the three heading lines come on top: 256 colours make
  // 259 lines.
  EXPECT_EQ(lines.size(), count + 3);
  Palette colours;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    int r = -1, g = -1, b = -1;
    in >> r >> g >> b;
    // eof() holds only if the blue number ran up to the end of the line, so a trailing space, a
    // name or a fourth number fails.
    EXPECT_TRUE(in && in.eof()) << lines[i];
    colours.push_back({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
  }
  return colours;
}

// Lospec: one colour a line, six hexadecimal digits.
Palette ParseLospec(const std::string& text) {
  Palette colours;
  for (const std::string& l : Lines(text, "\n")) {
    EXPECT_EQ(l.size(), 6u) << l;
    EXPECT_EQ(l.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << l;
    // Each cast keeps the low eight bits after the shift: 55AAFF gives 0x55, 0xAA and 0xFF.
    const unsigned long v = std::stoul(l, nullptr, 16);
    colours.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  }
  return colours;
}

// Adobe: 256 triples of bytes, optionally followed by the count and the transparent index.
Palette ParseAdobe(const std::string& bytes) {
  EXPECT_TRUE(bytes.size() == 768 || bytes.size() == 772) << bytes.size();
  Palette colours;
  // The limit of 768 keeps the four optional closing bytes from being read as a colour, and i + 3
  // keeps a short file from being read past its end.
  for (std::size_t i = 0; i + 3 <= std::min<std::size_t>(bytes.size(), 768); i += 3)
    colours.push_back({static_cast<std::uint8_t>(bytes[i]), static_cast<std::uint8_t>(bytes[i + 1]),
                       static_cast<std::uint8_t>(bytes[i + 2])});
  return colours;
}

// The swatch: 16 x 16 blocks of `scale` pixels, row by row, each its colour.
Palette ParseSwatch(const std::string& file, int scale) {
  const pc::PngReadResult png = pc::DecodePng({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, 4096, 4096);
  EXPECT_EQ(png.error, pc::PngError::None) << png.detail;
  EXPECT_EQ(png.image.width, 16 * scale);
  EXPECT_EQ(png.image.height, 16 * scale);
  Palette colours;
  // A failed decode skips the loop and returns an empty palette, so the caller's size check fails
  // and no missing pixel is read.
  for (int k = 0; k < 256 && png.error == pc::PngError::None; ++k) {
    // Takes the top left pixel of block k. At scale 5 the image is 80 wide, so block 17 (row 1,
    // column 1) is pixel 5 * 80 + 5 = 405.
    const std::size_t pixel = static_cast<std::size_t>(k / 16 * scale) * png.image.width + (k % 16) * scale;
    colours.push_back(png.image.palette[png.image.indices[pixel]]);
  }
  return colours;
}

class PaletteFiles : public ConvDirTest {};

TEST_F(PaletteFiles, EachFormatHoldsThe256ColoursAndAPictureInThemComesBackExactly) {
  // ZED.PAL also checks that the ending may be in capitals and that the name may come before the
  // option. The lambda captures nothing, so it converts to the plain function pointer that parse
  // is.
  const struct {
    const char* name;
    std::vector<std::string_view> args;
    Palette (*parse)(const std::string&);
  } cases[] = {
      {"zed.gpl", {"--palette", "zed.gpl"}, ParseGimp},
      {"ZED.PAL", {"ZED.PAL", "--palette"}, ParseJasc},
      {"zed.hex", {"--palette", "zed.hex"}, ParseLospec},
      {"zed.act", {"--palette", "zed.act"}, ParseAdobe},
      {"swatch.png", {"--palette", "swatch.png"}, [](const std::string& f) { return ParseSwatch(f, 1); }},
  };
  const auto& ours = pc::DefaultPalette();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ConvRun r = Conv(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const Palette read = c.parse(Get(c.name));
    // This must stop the test on a mismatch: the loops below index all 256 entries.
    ASSERT_EQ(read.size(), 256u);
    for (int i = 0; i < 256; ++i)
      ASSERT_TRUE(read[i].r == ours[i].r && read[i].g == ours[i].g && read[i].b == ours[i].b) << "colour " << i;
    // Another editor's picture of every index in that palette, indexed and as RGB.
    std::vector<std::uint8_t> indices(256), rgb;
    // The indices run backwards, 255 down to 0, so a cell's value differs from its position. The
    // RGB bytes go in as blue, green, red, the order BMP stores them in.
    for (int i = 0; i < 256; ++i) {
      indices[i] = static_cast<std::uint8_t>(255 - i);
      rgb.insert(rgb.end(), {read[255 - i].b, read[255 - i].g, read[255 - i].r});
    }
    // The negative height stores the rows top first, matching the order of indices. Rows of 16
    // bytes here and 48 in the 24-bit file are multiples of four, so BMP needs no padding.
    Put("drawn.bmp", testing_support::MakeBmp({40, 16, -16, 1, 8, 0, 0, read, {}, indices, 0}));
    ASSERT_EQ(Conv({"drawn.bmp", "DRAWN.ZED"}).code, 0);
    // An indexed file in this palette keeps its very indices, repeated colours included: 255 stays
    // 255 and does not become 0.
    EXPECT_EQ(Get("DRAWN.ZED"), PictureBytes(16, 16, indices));
    Put("drawn24.bmp", testing_support::MakeBmp({40, 16, -16, 1, 24, 0, 0, {}, {}, rgb, 0}));
    const ConvRun exact = Conv({"drawn24.bmp", "RGB.ZED"});
    ASSERT_EQ(exact.code, 0);
    EXPECT_EQ(exact.err, "") << "every colour is the palette's: none was mapped";
    std::vector<std::uint8_t> first(256);
    // RGB pixels carry no index, so a repeated colour comes back as its first one: the first cell,
    // drawn as black 255, is expected as 0.
    for (int i = 0; i < 256; ++i) first[i] = zed::conv::NearestColor(read[indices[i]]);
    EXPECT_EQ(Get("RGB.ZED"), PictureBytes(16, 16, first));
  }
}

TEST_F(PaletteFiles, TheSwatchTakesAScaleAndReadsBackAsAPictureOfEveryColour) {
  ASSERT_EQ(Conv({"--palette", "big.png", "--scale", "5"}).code, 0);
  EXPECT_EQ(ParseSwatch(Get("big.png"), 5).size(), 256u);
  // Reading at the same scale undoes the enlargement, 80 x 80 pixels to 16 x 16 cells. The
  // expected cells include the repeated colours under their own indices, so matching by colour
  // alone would fail.
  ASSERT_EQ(Conv({"big.png", "ALL.ZED", "--scale", "5"}).code, 0);
  std::vector<std::uint8_t> every(256);
  for (int i = 0; i < 256; ++i) every[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Get("ALL.ZED"), PictureBytes(16, 16, every));
}

// Each refusal must give exit code 2 and exactly this message. The cases cover an unknown ending,
// no name, two names, and two modes at once.
TEST_F(PaletteFiles, AnUnknownKindOrAMissingNameIsRefused) {
  const struct {
    std::vector<std::string_view> args;
    std::string err;
  } cases[] = {
      {{"--palette", "zed.txt"},
       "zedconv: zed.txt: a palette file's name ends in .gpl (GIMP), .pal (JASC), .hex (Lospec), .act (Adobe) or "
       ".png (a 16 x 16 swatch) (zedconv --help shows how)\n"},
      {{"--palette"}, "zedconv: give the one palette file to write (zedconv --help shows how)\n"},
      {{"--palette", "a.gpl", "b.gpl"}, "zedconv: give the one palette file to write (zedconv --help shows how)\n"},
      {{"--palette", "a.gpl", "--info"},
       "zedconv: give only one of --to, --info, --palette and --thumbnail (zedconv --help shows how)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ConvRun r = Conv(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, c.err);
  }
  // Checked after all the cases: no refused command may leave a file behind, not even an empty
  // one.
  EXPECT_EQ(List(), (std::set<std::string>{}));
}

}  // namespace
