// zedconv: pictures to PNG and back, the mapping of foreign colours, and every way it refuses.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "tests/png/make_png.h"
#include "tests/zedconv/conv_dir.h"
#ifndef _WIN32
#include "tests/support/other_user.h"
#endif
#include "zedconv/conv_options.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::EveryColour;
using testing_support::MakePng;
using testing_support::PictureBytes;
using testing_support::PngLayout;

// The limit of 65536 pixels a side lies far above the images made here, so the size limit does not
// get in the way. The check is an EXPECT because an ASSERT returns without a value, which a
// function with a result cannot do; after a failure the caller goes on with whatever image the
// result holds.
pc::DecodedPng Decode(const std::vector<std::uint8_t>& png) {
  const pc::PngReadResult r = pc::DecodePng(png, 1 << 16, 1 << 16);
  EXPECT_EQ(r.error, pc::PngError::None) << r.detail;
  return r.image;
}

// The cells of a picture file of `width` x `height`, straight from its bytes.
std::vector<std::uint8_t> CellsOf(const std::string& file, int width, int height) {
  // Without cells PictureBytes gives just what comes before them, so the size line values are
  // checked along with the cells of a test that calls this.
  const std::string head = PictureBytes(width, height, {});
  EXPECT_EQ(file.substr(0, head.size()), head);
  // The min keeps the start within the file: one shorter than the expected head gives an empty
  // vector and a failed comparison, not an iterator past the end.
  return {file.begin() + static_cast<std::ptrdiff_t>(std::min(head.size(), file.size())),
          file.end()};
}

class ZedconvTest : public ConvDirTest {};

TEST_F(ZedconvTest, PictureToPngAndBackGivesTheSameBytesForEveryColour) {
  // 16 x 16 is 256 cells, the fewest that can hold all byte values; 17 x 15 has an odd row length,
  // 240 x 240 is the largest picture, and 1 x 1 the smallest.
  const struct { int w, h; } sizes[] = {{16, 16}, {17, 15}, {240, 240}, {1, 1}, {240, 2}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    const std::string picture = PictureBytes(s.w, s.h, EveryColour(s.w, s.h));
    Put("PIC.ZED", picture);
    ConvRun there = Conv({"PIC.ZED", "pic.png"});
    ASSERT_EQ(there.code, 0) << there.err;
    EXPECT_EQ(there.err, "");
    ConvRun back = Conv({"pic.png", "BACK.ZED"});
    ASSERT_EQ(back.code, 0) << back.err;
    // The whole files are compared, so title, width and height must survive the trip through the
    // PNG as well as the cells.
    EXPECT_EQ(Get("BACK.ZED"), picture);
  }
}

TEST_F(ZedconvTest, ThePngHasTheProgramsPaletteAndTheCellsAsIndices) {
  // 20 x 13 is 260 cells, a little more than the 256 colours.
  const auto cells = EveryColour(20, 13);
  Put("PIC.ZED", PictureBytes(20, 13, cells));
  ASSERT_EQ(Conv({"PIC.ZED", "pic.png"}).code, 0);
  const pc::DecodedPng png = Decode(GetBytes("pic.png"));
  EXPECT_EQ(png.width, 20);
  EXPECT_EQ(png.height, 13);
  // Indices and palette are compared below, which makes sense only for an image that was stored as
  // indexed; a PNG of plain colours stops the test here.
  ASSERT_TRUE(png.indexed);
  EXPECT_EQ(png.indices, cells);
  // This has to stop the test on failure, because the loop below reads 256 entries without looking
  // at the size again.
  ASSERT_EQ(png.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const pc::Rgb a = png.palette[i], b = pc::DefaultPalette()[i];
    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "entry " << i;
  }
}

TEST_F(ZedconvTest, ScaleMakesEachCellASquareOfPixels) {
  const std::vector<std::uint8_t> cells = {1, 2, 3, 4, 5, 6};  // 3 x 2
  Put("PIC.ZED", PictureBytes(3, 2, cells));
  for (const int scale : {1, 3, 7}) {
    SCOPED_TRACE(scale);
    const std::string n = std::to_string(scale);
    // Here the option stands between the two names; other tests put it before or after them, and
    // all three orders must work.
    ASSERT_EQ(Conv({"PIC.ZED", "--scale", n, "big.png"}).code, 0);
    const pc::DecodedPng png = Decode(GetBytes("big.png"));
    // Width and height are asserted first because the loops below run to the decoded size and
    // derive an index into the six cells from it; a larger image would read past them.
    ASSERT_EQ(png.width, 3 * scale);
    ASSERT_EQ(png.height, 2 * scale);
    // Integer division takes a pixel back to its cell. At scale 3 the image is 9 x 6, and pixel
    // (7, 4) belongs to cells[(4 / 3) * 3 + 7 / 3], which is cells[5], colour 6.
    for (int y = 0; y < png.height; ++y)
      for (int x = 0; x < png.width; ++x)
        ASSERT_EQ(png.indices[y * png.width + x], cells[(y / scale) * 3 + x / scale])
            << "pixel " << x << "," << y;
  }
  // The same option written with an equals sign: 3 cells at 2 pixels each are 6 pixels wide.
  ASSERT_EQ(Conv({"--scale=2", "PIC.ZED", "two.png"}).code, 0);
  EXPECT_EQ(Decode(GetBytes("two.png")).width, 6);
}

// A scaled PNG reads back: --scale N takes N x N blocks to cells, byte for byte the picture it
// came from; a block of two colours is refused naming it; without --scale a PNG over 240 x 240
// is taken at the largest scale that fits and whose blocks are all one colour, with a note.
TEST_F(ZedconvTest, AScaledPngReadsBackToItsPicture) {
  const std::string picture = PictureBytes(40, 30, EveryColour(40, 30));
  Put("PIC.ZED", picture);
  for (const int scale : {1, 3, 8}) {
    SCOPED_TRACE(scale);
    const std::string n = std::to_string(scale);
    // Each pass overwrites big.png, so after the loop it holds the image at scale 8, which the
    // conversion without --scale below relies on.
    ASSERT_EQ(Conv({"PIC.ZED", "big.png", "--scale", n}).code, 0);
    const ConvRun back = Conv({"big.png", "BACK.ZED", "--scale", n});
    ASSERT_EQ(back.code, 0) << back.err;
    // A scale that was asked for is not reported; the note further down is for a scale the program
    // chose itself.
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(Get("BACK.ZED"), picture);
  }
  // 40 x 30 at scale 8 is 320 x 240: 2 and 4 fit with one-colour blocks too, but 8 is the
  // largest, so without --scale the picture itself comes back.
  const ConvRun guessed = Conv({"big.png", "GUESS.ZED"});
  ASSERT_EQ(guessed.code, 0) << guessed.err;
  // 16 divides 320 x 240 as well, giving 20 x 15, but a block would then cover 2 x 2 cells. The
  // expected 8 therefore depends on a picture whose neighbouring cells differ; one of large even
  // areas would be taken at a bigger scale.
  EXPECT_EQ(guessed.err, "zedconv: big.png: note: taken at --scale 8, 8 x 8 pixels a cell "
                         "(40 x 30 cells)\n");
  EXPECT_EQ(Get("GUESS.ZED"), picture);
  // At scale 7 (280 x 210) too: a scale that is not a power of two.
  ASSERT_EQ(Conv({"PIC.ZED", "seven.png", "--scale", "7"}).code, 0);
  const ConvRun seven = Conv({"seven.png", "SEVEN.ZED"});
  ASSERT_EQ(seven.code, 0) << seven.err;
  // 2 divides 280 x 210 too and gives 140 x 105, which fits, but since 7 is odd some 2 x 2 blocks
  // straddle two cells: pixels 6 and 7 of a row belong to different ones.
  EXPECT_EQ(seven.err, "zedconv: seven.png: note: taken at --scale 7, 7 x 7 pixels a cell "
                       "(40 x 30 cells)\n");
  EXPECT_EQ(Get("SEVEN.ZED"), picture);
}

TEST_F(ZedconvTest, AScaledPngWithAMixedBlockIsRefusedNamingTheBlock) {
  // 3 x 2 cells at scale 4; one pixel of the cell in column 2, row 2 differs.
  const std::vector<std::uint8_t> cells = {1, 2, 3, 4, 5, 6};
  Put("PIC.ZED", PictureBytes(3, 2, cells));
  ASSERT_EQ(Conv({"PIC.ZED", "big.png", "--scale", "4"}).code, 0);
  pc::DecodedPng png = Decode(GetBytes("big.png"));
  // The image is 12 x 8, so this is index 6 * 12 + 7 = 79. Counted from 0, 7 / 4 = 1 and 6 / 4 =
  // 1, the cell that held 5; the message counts from 1 and says column 2, row 2. Colour 9 occurs
  // nowhere else in the picture.
  png.indices[static_cast<std::size_t>(6 * png.width + 7)] = 9;  // pixel (7, 6)
  PngLayout layout{png.width, png.height, PNG_COLOR_TYPE_PALETTE, 8, false, {}, {}, {}};
  // With the programs' own palette the indices are taken over as they are, so the changed pixel is
  // the one difference from the image zedconv wrote.
  for (const pc::Rgb& c : pc::DefaultPalette()) layout.palette.push_back(c);
  layout.samples = png.indices;
  Put("mixed.png", MakePng(layout));
  // The output exists beforehand, so the test can tell a refusal that leaves it alone from one
  // that empties or removes it.
  Put("KEEP.ZED", "old");
  const ConvRun r = Conv({"mixed.png", "KEEP.ZED", "--scale", "4"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: mixed.png: the 4 x 4 block at column 2, row 2 is not one colour\n");
  EXPECT_EQ(Get("KEEP.ZED"), "old");
  // Scaled up to 12 x 8 the image needs no scale: it is taken a pixel a cell.
  const ConvRun plain = Conv({"mixed.png", "PLAIN.ZED"});
  EXPECT_EQ(plain.code, 0) << plain.err;
  // No note of either kind: 12 x 8 is within 240 x 240, so no scale is guessed, and the palette is
  // the programs' own, so no colour had to be replaced.
  EXPECT_EQ(plain.err, "");
}

TEST_F(ZedconvTest, AnRgbPngOfPaletteColoursMapsExactly) {
  // One pixel per palette entry; an entry whose colour an earlier one already has (the extra
  // blacks and white) comes back as that earlier index.
  PngLayout rgb{16, 16, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
  std::vector<std::uint8_t> want;
  const auto& pal = pc::DefaultPalette();
  for (int i = 0; i < 256; ++i) {
    rgb.samples.insert(rgb.samples.end(), {pal[i].r, pal[i].g, pal[i].b});
    // The search needs no bound: entry i matches itself, so it ends at i at the latest. For i =
    // 250, a black, it ends at 0.
    int first = 0;
    while (pal[first].r != pal[i].r || pal[first].g != pal[i].g || pal[first].b != pal[i].b)
      ++first;
    want.push_back(static_cast<std::uint8_t>(first));
  }
  Put("rgb.png", MakePng(rgb));
  const ConvRun r = Conv({"rgb.png", "RGB.ZED"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(CellsOf(Get("RGB.ZED"), 16, 16), want);
  // This checks the palette and not the conversion: 0 and 16 make two and 248 to 255 eight more.
  // If the palette changes, the count fails here and explains why the expected cells moved.
  EXPECT_EQ(std::count(want.begin(), want.end(), 0), 10) << "0, 16 and 248..255 are black";
}

TEST_F(ZedconvTest, ForeignColoursTakeTheNearestIndexAndTransparencyBecomesZero) {
  // In the RGBA case the third pixel is white with alpha 0: opaque it would be 15, as the grey
  // case shows, so the 0 comes from its transparency. Grey samples take two bytes each, 0xFFFF and
  // 0x5500. The third palette entry has no alpha value, the list being shorter than the palette,
  // and so counts as opaque and gives 44. At 4 bits a pixel the high half comes first: 0x0F and
  // 0x79 are the indices 0, 15, 7 and 9.
  const struct {
    const char* name;
    PngLayout layout;
    std::vector<std::uint8_t> cells;
  } cases[] = {
      {"RGBA, near colours and a transparent pixel",
       {4, 1, PNG_COLOR_TYPE_RGBA, 8, false, {}, {},
        {250, 80, 90, 255, 3, 4, 160, 1, 255, 255, 255, 0, 10, 10, 10, 255}},
       {12, 1, 0, 0}},
      {"grey 16-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {0xFF, 0xFF, 0x55, 0x00}},
       {15, 8}},
      {"indexed in another palette, one entry transparent",
       {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{250, 80, 90}, {0, 0, 0}, {255, 255, 0}}, {255, 0},
        {0, 1, 2}},
       {12, 0, 44}},
      {"indexed in the programs' palette cut to its first 16 entries",
       {4, 1, PNG_COLOR_TYPE_PALETTE, 4, false,
        std::vector<pc::Rgb>(pc::DefaultPalette().begin(), pc::DefaultPalette().begin() + 16),
        {}, {0x0F, 0x79}},
       {0, 15, 7, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("in.png", MakePng(c.layout));
    const ConvRun r = Conv({"in.png", "OUT.ZED"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(CellsOf(Get("OUT.ZED"), c.layout.width, c.layout.height), c.cells);
  }
}

// How many of an image's colours were not the palette's is said in a note; --quiet keeps
// notes back (warnings still come), and an image of palette colours alone gets none.
TEST_F(ZedconvTest, ANoteSaysHowManyColoursTookTheNearestOne) {
  const auto& pal = pc::DefaultPalette();
  // Five pixels: one foreign colour twice, two others once each, and the palette's entry 7. The
  // note counts different colours and not pixels, hence 3 and not 4.
  PngLayout rgb{5, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {},
                {250, 80, 90, 250, 80, 90, 1, 2, 3, pal[7].r, pal[7].g, pal[7].b, 200, 100, 50}};
  Put("photo.png", MakePng(rgb));
  ConvRun r = Conv({"photo.png", "PHOTO.ZED"});
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "zedconv: photo.png: note: 3 colours are none of the palette's and took the nearest "
                   "palette colours\n");
  r = Conv({"photo.png", "PHOTO.ZED", "-q"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // Entry 250 is a black that index 0 has too. It comes back under another index, yet its colour
  // is in the palette, so it must not be counted as replaced.
  PngLayout own{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {pal[9].r, pal[9].g, pal[9].b, pal[250].r, pal[250].g, pal[250].b}};
  Put("own.png", MakePng(own));
  EXPECT_EQ(Conv({"own.png", "OWN.ZED"}).err, "");
  // One cell where the size promises two: this gives a warning, which --quiet must let through
  // although it holds back notes.
  Put("SHORT.ZED", PictureBytes(2, 1, {3}));
  r = Conv({"SHORT.ZED", "short.gif", "--quiet"});
  EXPECT_EQ(r.err, "zedconv: SHORT.ZED: warning: the file holds 1 of 2 cells; the others get colour 26, as in "
                   "the programs\n");
}

#ifndef _WIN32
// A write the system refuses says what the system said.
TEST_F(ZedconvTest, AnOutputThatCannotBeWrittenSaysWhy) {
  // Root may write into a directory whatever its permission bits say, so the refusal can be
  // provoked only as an ordinary user, and only root can switch to one.
  if (!testing_support::CanSwitchUsers()) GTEST_SKIP() << "only root can run zedconv as an ordinary user";
  Put("GOOD.ZED", PictureBytes(2, 1, {5, 13}));
  std::filesystem::create_directory(dir / "locked");
  // Read and search without write: the user can reach the directory and look names up in it, but
  // cannot create a file there.
  std::filesystem::permissions(dir / "locked", std::filesystem::perms(0555));
  // The scratch directory must be open to the other user as well, or the run would fail on
  // reaching GOOD.ZED and not on writing the output.
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  // The exit code and the error text are joined into one string because a string is what RunAsUser
  // hands back; the comparison below expects the code first, then a space.
  const std::optional<std::string> err = testing_support::RunAsUser(testing_support::kVictimUid, [&] {
    const ConvRun r = Conv({"GOOD.ZED", "locked/out.png"});
    return std::to_string(r.code) + " " + r.err;
  });
  ASSERT_TRUE(err) << "an ordinary user cannot reach " << dir;
  EXPECT_EQ(*err, "1 zedconv: locked/out.png: cannot be written: permission denied\n");
  EXPECT_FALSE(Has("locked/out.png"));
}
#endif

TEST_F(ZedconvTest, AnIndexedPngInTheProgramsPaletteKeepsIndicesThatShareAColour) {
  // 248..255 are all black: read as colours they would all become 0.
  PngLayout s{8, 1, PNG_COLOR_TYPE_PALETTE, 8, false,
            std::vector<pc::Rgb>(pc::DefaultPalette().begin(), pc::DefaultPalette().end()),
            {}, {248, 249, 250, 251, 252, 253, 254, 255}};
  Put("black.png", MakePng(s));
  ASSERT_EQ(Conv({"black.png", "BLACK.ZED"}).code, 0);
  // At 8 bits a pixel the samples are the indices themselves, so they serve as the expected cells.
  EXPECT_EQ(CellsOf(Get("BLACK.ZED"), 8, 1), s.samples);
}

TEST_F(ZedconvTest, NamesAreLookedUpLikeTheProgramsDo) {
  Put("pic.zed", PictureBytes(2, 1, {5, 13}));
  // Found although the file is called pic.zed. The output has no file of that name in any letter
  // case yet, so it is made as typed.
  ASSERT_EQ(Conv({"PIC.ZED", "out.png"}).code, 0);
  ASSERT_EQ(Conv({"OUT.PNG", "Back.Zed"}).code, 0);
  EXPECT_EQ(Get("Back.Zed"), Get("pic.zed"));
  // Back.Zed exists by now, so this output goes to it under the spelling it already has. On a file
  // system that tells letter case apart, a plain open of the name would leave a fourth file in the
  // list below.
  ASSERT_EQ(Conv({"out.png", "BACK.ZED"}).code, 0);
  EXPECT_EQ(List(), (std::set<std::string>{"pic.zed", "out.png", "Back.Zed"}))
      << "BACK.ZED must replace Back.Zed";
}

TEST_F(ZedconvTest, AShortPictureConvertsWithColour26AndAWarning) {
  Put("SHORT.ZED", PictureBytes(3, 2, {7, 8}));
  const ConvRun r = Conv({"SHORT.ZED", "short.png"});
  ASSERT_EQ(r.code, 0);
  // Two cells are in the file and 3 x 2 are claimed; the remaining four are filled with 26, not
  // with 0.
  EXPECT_EQ(Decode(GetBytes("short.png")).indices, (std::vector<std::uint8_t>{7, 8, 26, 26, 26, 26}));
  EXPECT_NE(r.err.find("warning: the file holds 2 of 6 cells"), std::string::npos) << r.err;
}

TEST_F(ZedconvTest, AWidthAbove240IsReadAs240LikeTheEditorDoes) {
  // 241 x 2: the editor reads 240 cells a row, so its second row starts at the file's 241st cell.
  std::vector<std::uint8_t> cells(241 * 2);
  // The values repeat after 251, not after 240, so a shift by one cell shows: the second row must
  // start with cell 240, value 240. A reader that skipped the 241st cell of the first row would
  // start it with 241.
  for (std::size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<std::uint8_t>(k % 251);
  Put("WIDE.ZED", PictureBytes(241, 2, cells));
  const ConvRun r = Conv({"WIDE.ZED", "wide.png"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto png = Decode(GetBytes("wide.png"));
  // Two rows of 240 are the first 480 of the 482 cells; the last two are not used.
  EXPECT_EQ(png.indices, std::vector<std::uint8_t>(cells.begin(), cells.begin() + 480));
  EXPECT_NE(r.err.find("warning: its width is 241, read as 240 as the editor does"),
            std::string::npos)
      << r.err;
}

TEST_F(ZedconvTest, HelpPrintsTheUsage) {
  for (const char* flag : {"--help", "-h"}) {
    // A single name would be refused with exit code 2; the help option beside it takes precedence,
    // and x is not looked for.
    const ConvRun r = Conv({"x", flag});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.starts_with("usage: zedconv IN OUT [--scale N]")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// The release comes from the build's project version; --version converts nothing, even with
// file names beside it, and gives way to --help and to "--".
TEST_F(ZedconvTest, VersionPrintsTheReleaseAndConvertsNothing) {
  Put("GOOD.ZED", PictureBytes(2, 1, {5, 13}));
  const std::string version = std::string("zedconv ") + ZED_PROJECT_VERSION + "\n";
  const struct {
    std::vector<std::string_view> args;
    int code;
    std::string out;
  } cases[] = {
      {{"--version"}, 0, version},
      {{"GOOD.ZED", "out.png", "--version"}, 0, version},
      {{"--version", "--scale", "9"}, 0, version},
      {{"--version", "-h"}, 0, std::string(zed::conv::UsageText())},
      {{"GOOD.ZED", "--", "--version.png"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ConvRun r = Conv(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // Only the last case converts: GOOD.ZED into a PNG named "--version.png".
  EXPECT_FALSE(Has("out.png"));
  EXPECT_TRUE(Has("--version.png"));
}

// One command line and what must come of it. The views in args point to string literals, which
// live as long as the program, so the table can be static. The name also becomes part of the
// test's name.
struct Refusal {
  const char* name;
  std::vector<std::string_view> args;
  int code;
  // Without the line feed, which the test adds before it compares.
  const char* message;  // the whole line zedconv prints
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failure would show the parameter as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Each case starts from a directory holding GOOD.ZED (2 x 1), good.png (3 x 2), wide.png
// (241 x 1), tall.png (1 x 241), huge.png (3842 x 2), the directories DIR and DIR.PNG, the
// read-only RO.ZED, a link full.png to the device /dev/full (not on Windows) and the files put
// below.
class ZedconvRefusalTest : public ConvDirTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ZedconvRefusalTest, SaysWhyInOneLineAndWritesNothing) {
  const Refusal& c = GetParam();
  Put("GOOD.ZED", PictureBytes(2, 1, {5, 13}));
  Put("good.png", MakePng({3, 2, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}}));
  Put("wide.png", MakePng({241, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}}));
  Put("tall.png", MakePng({1, 241, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}}));
  // Both sides must divide by a scale, and with a height of 2 only 1 and 2 do. At 2 the image is
  // still 1921 x 1 cells, over 240, so neither guessing nor --scale=2 can make it fit.
  Put("huge.png", MakePng({3842, 2, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}}));
  Put("ZERO.ZED", PictureBytes(0, 5, {}));
  // 32768 is the first width past the limit of 32767. Widths from 241 up to that limit are read as
  // 240 and not refused.
  Put("HUGE.ZED", PictureBytes(32768, 1, std::vector<std::uint8_t>(240)));
  Put("NEG.ZED", PictureBytes(3, -2, {}));
  // The lines are title, width and height. The width line abc is no number and counts as 0, which
  // is the value the message gives.
  Put("TEXT.ZED", "ZEDcells\r\nabc\r\n4\r\n");
  Put("EMPTY.ZED", "");
  auto damaged = MakePng({8, 8, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}});
  // The closing IEND chunk of a PNG is 12 bytes, so cutting 30 removes it and reaches into the
  // chunk before it. The signature and header stay, so the file is still taken for a PNG and
  // reported as a damaged one.
  damaged.erase(damaged.end() - 30, damaged.end());
  Put("damaged.png", damaged);
  std::filesystem::create_directory(dir / "DIR");
  std::filesystem::create_directory(dir / "DIR.PNG");
#ifndef _WIN32
  // Writing to this device fails as if the disk were full. The expected message shows that the
  // link is followed and its target refused for its kind, before any write is tried.
  std::filesystem::create_symlink("/dev/full", dir / "full.png");
#endif
  Put("KEEP.ZED", "old");
  Put("RO.ZED", "read-only");
  // On POSIX systems these bits do not stop a file from being replaced by a rename, which needs
  // write permission on the directory alone, so the refusal must come from looking at the file's
  // mode.
  std::filesystem::permissions(dir / "RO.ZED", std::filesystem::perms(0444));
  // Taken after all the files are in place and just before the run, so any name added or lost
  // later is zedconv's doing.
  const std::set<std::string> before = List();

  const ConvRun r = Conv(c.args);
  EXPECT_EQ(r.code, c.code);
  // Equality and not a search: a second line or a stray warning would fail the test too.
  EXPECT_EQ(r.err, std::string(c.message) + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(List(), before) << "no output and no temporary may be left";
  EXPECT_EQ(Get("KEEP.ZED"), "old");
  EXPECT_EQ(Get("RO.ZED"), "read-only");
  // The mode is checked as well, because a file made writable for the run and then put back
  // wrongly would still have its old contents.
  EXPECT_EQ(std::filesystem::status(dir / "RO.ZED").permissions(), std::filesystem::perms(0444));
}

// Exit code 2 is for a command line that is not understood, and those messages end by pointing to
// --help; 1 is for files that cannot be read, converted or written. Inputs and outputs such as
// dir.png, ro.zed and good.zed are spelled in another letter case than the files on purpose, so
// the checks must work on the file found and not on the name typed. A new row needs a name of its
// own.
const Refusal kRefusals[] = {
    {"MissingInput", {"NONE.ZED", "out.png"}, 1, "zedconv: NONE.ZED: no such file"},
    {"InputIsADirectory", {"DIR", "out.png"}, 1, "zedconv: DIR: is a directory"},
    {"WidthZero", {"ZERO.ZED", "out.png"}, 1,
     "zedconv: ZERO.ZED: neither an image nor a picture the editor can load (its width is 0, not 1 to 32767)"},
    {"WidthAbove32767", {"HUGE.ZED", "out.png"}, 1,
     "zedconv: HUGE.ZED: neither an image nor a picture the editor can load (its width is 32768, not 1 to 32767)"},
    {"HeightNegative", {"NEG.ZED", "out.png"}, 1,
     "zedconv: NEG.ZED: neither an image nor a picture the editor can load (its height is -2, not 1 to 32767)"},
    {"WidthNotANumber", {"TEXT.ZED", "out.png"}, 1,
     "zedconv: TEXT.ZED: neither an image nor a picture the editor can load (its width is 0, not 1 to 32767)"},
    {"EmptyFile", {"EMPTY.ZED", "out.png"}, 1,
     "zedconv: EMPTY.ZED: neither an image nor a picture the editor can load (its width is 0, not 1 to 32767)"},
    {"PngTooWide", {"wide.png", "OUT.ZED"}, 1,
     "zedconv: wide.png: the image is 241 x 1 pixels; a picture has at most 240 x 240 cells"},
    {"PngTooTall", {"tall.png", "OUT.ZED"}, 1,
     "zedconv: tall.png: the image is 1 x 241 pixels; a picture has at most 240 x 240 cells"},
    {"PngBeyondAnyGuessedScale", {"huge.png", "OUT.ZED"}, 1,
     "zedconv: huge.png: the image is 3842 x 2 pixels; a picture has at most 240 x 240 cells"},
    {"DamagedPng", {"damaged.png", "OUT.ZED"}, 1,
     "zedconv: damaged.png: not a readable PNG (the file ends early)"},
    {"OutputIsADirectory", {"GOOD.ZED", "dir.png"}, 1, "zedconv: dir.png: is a directory"},
    {"OutputDirectoryMissing", {"good.png", "NODIR/OUT.ZED"}, 1,
     "zedconv: NODIR/OUT.ZED: no such directory"},
#ifdef _WIN32
    {"OutputIsADevice", {"GOOD.ZED", "NUL.png"}, 1, "zedconv: NUL.png: not a regular file"},
#else
    {"OutputIsADevice", {"GOOD.ZED", "full.png"}, 1, "zedconv: full.png: not a regular file"},
#endif
    {"OutputIsReadOnly", {"GOOD.ZED", "ro.zed"}, 1,
     "zedconv: ro.zed: is read-only; it stays as it was"},
    {"OutputIsTheInput", {"GOOD.ZED", "good.zed"}, 1,
     "zedconv: good.zed: is the input file; give the output another name"},
    {"BadInputKeepsOutput", {"ZERO.ZED", "KEEP.ZED"}, 1,
     "zedconv: ZERO.ZED: neither an image nor a picture the editor can load (its width is 0, not 1 to 32767)"},
    {"NoArguments", {}, 2,
     "zedconv: give an input and an output file (zedconv --help shows how)"},
    {"OneName", {"GOOD.ZED"}, 2,
     "zedconv: give an input and an output file (zedconv --help shows how)"},
    {"ThreeNames", {"GOOD.ZED", "a.png", "b.png"}, 2,
     "zedconv: give an input and an output file (zedconv --help shows how)"},
    {"UnknownOutputExtension", {"GOOD.ZED", "out.txt"}, 2,
     "zedconv: out.txt: an output's name ends in .png, .gif, .bmp, .pcx, .zed (a picture) or .tmp (a clipboard "
     "block) (zedconv --help shows how)"},
    {"OutputWithoutExtension", {"good.png", "OUT"}, 2,
     "zedconv: OUT: an output's name ends in .png, .gif, .bmp, .pcx, .zed (a picture) or .tmp (a clipboard "
     "block) (zedconv --help shows how)"},
    {"UnknownOption", {"-x", "GOOD.ZED", "a.png"}, 2,
     "zedconv: unknown option -x (zedconv --help shows how)"},
    {"ScaleMissing", {"GOOD.ZED", "a.png", "--scale"}, 2,
     "zedconv: --scale needs a number (zedconv --help shows how)"},
    {"ScaleZero", {"GOOD.ZED", "a.png", "--scale", "0"}, 2,
     "zedconv: --scale takes a whole number from 1 to 64, not \"0\" (zedconv --help shows how)"},
    {"ScaleTooLarge", {"GOOD.ZED", "a.png", "--scale=65"}, 2,
     "zedconv: --scale takes a whole number from 1 to 64, not \"65\" (zedconv --help shows how)"},
    {"ScaleNotANumber", {"GOOD.ZED", "a.png", "--scale", "3x"}, 2,
     "zedconv: --scale takes a whole number from 1 to 64, not \"3x\" (zedconv --help shows how)"},
    {"ScaleNotDividingThePng", {"good.png", "OUT.ZED", "--scale", "2"}, 1,
     "zedconv: good.png: the image is 3 x 2 pixels, not a whole number of 2 x 2 blocks"},
    {"ScaledPngStillTooLarge", {"huge.png", "OUT.ZED", "--scale=2"}, 1,
     "zedconv: huge.png: the image is 3842 x 2 pixels; a picture has at most 240 x 240 cells"},
};

// The generator names each case after its row, as in
// Zedconv/ZedconvRefusalTest.SaysWhyInOneLineAndWritesNothing/WidthZero, where a bare number would
// shift with the table. GoogleTest accepts just letters, digits and underscores there and rejects
// duplicates.
INSTANTIATE_TEST_SUITE_P(Zedconv, ZedconvRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
