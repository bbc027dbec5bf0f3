// The zedconv program itself, as a shell runs it: exit codes, the streams it writes, the
// working directory it looks names up in, and the memory it takes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "tests/png/crafted_png.h"
#include "tests/zedconv/conv_dir.h"
#include "tests/zedconv/image_files.h"

namespace {

using testing_support::ConvDirTest;
using testing_support::ConvRun;
using testing_support::PictureBytes;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The bound the manual gives: 64 MB of address space, in ulimit's KiB.
constexpr int kBoundKiB = 64'000'000 / 1024;

// 240 x 240 cells of random colours: the largest PNG zedconv writes at a scale.
std::string NoisePicture() {
  std::mt19937 rng(5);
  std::vector<std::uint8_t> cells(240 * 240);
  for (auto& c : cells) c = static_cast<std::uint8_t>(rng());
  return PictureBytes(240, 240, cells);
}

// The widest rows any PNG may have: 15360 pixels of 16-bit RGBA, one block of 64 x 64 pixels
// high, each block a palette colour (from 32 on, where the palette repeats none).
std::uint8_t WidestBlockIndex(int block) { return static_cast<std::uint8_t>(32 + block % 200); }

std::vector<std::uint8_t> WidestPng() {
  std::vector<std::uint8_t> row = {0};  // no filter
  for (int x = 0; x < 15360; ++x) {
    const pc::Rgb c = pc::DefaultPalette()[WidestBlockIndex(x / 64)];
    for (const std::uint8_t v : {c.r, c.g, c.b, std::uint8_t{255}}) row.insert(row.end(), {v, v});
  }
  const std::vector<std::uint8_t> chunks[] = {
      testing_support::PngChunk("IDAT", testing_support::Deflated(row, 64, 1))};
  return testing_support::PngWithChunks(
      testing_support::PngStart(15360, 64, 16, PNG_COLOR_TYPE_RGB_ALPHA), chunks);
}

// The same widest image in the other formats, and each format's largest claims and smallest
// bombs: a bitmap and a PCX claiming 100000 and 65535 pixels a side, a GIF screen of 65535, and
// 3840 x 3840 pixels of one colour run-length and LZW coded into a few hundred KB.
std::vector<std::uint8_t> WidestRgbRows(bool bgr) {
  std::vector<std::uint8_t> rows;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 15360; ++x) {
      const pc::Rgb c = pc::DefaultPalette()[WidestBlockIndex(x / 64)];
      rows.insert(rows.end(), bgr ? std::initializer_list<std::uint8_t>{c.b, c.g, c.r} : std::initializer_list<std::uint8_t>{c.r, c.g, c.b});
    }
  return rows;
}

std::vector<std::uint8_t> WidestBmp() {
  return testing_support::MakeBmp({40, 15360, 64, 1, 24, 0, 0, {}, {}, WidestRgbRows(true), 0});
}

std::vector<std::uint8_t> WidestPcx() {
  const std::vector<std::uint8_t> rgb = WidestRgbRows(false);
  std::vector<std::uint8_t> lines;
  for (int y = 0; y < 64; ++y)
    for (int plane = 0; plane < 3; ++plane)
      for (int x = 0; x < 15360; ++x) lines.push_back(rgb[(static_cast<std::size_t>(y) * 15360 + x) * 3 + plane]);
  return testing_support::MakePcx({15360, 64, 3, 8, 15360, true, lines, false, {}});
}

std::vector<std::uint8_t> WidestGif() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 15360; ++x) pixels.push_back(WidestBlockIndex(x / 64));
  return testing_support::MakeGif(15360, 64, testing_support::ProgramPalette(), 0,
                                  {{0, 0, 15360, 64, false, {}, -1, pixels}});
}

std::vector<std::uint8_t> BmpRleBomb() {
  std::vector<std::uint8_t> coded;
  for (int y = 0; y < 3840; ++y) {
    for (int x = 0; x < 3840; x += 240) coded.insert(coded.end(), {240, 44});
    coded.insert(coded.end(), {0, 0});
  }
  coded.insert(coded.end(), {0, 1});
  return testing_support::MakeBmp({40, 3840, 3840, 1, 8, 1, 0, testing_support::ProgramPalette(), {}, coded, 0});
}

std::vector<std::uint8_t> GifBomb() {
  return testing_support::MakeGif(3840, 3840, testing_support::ProgramPalette(), 0,
                                  {{0, 0, 3840, 3840, false, {}, -1, std::vector<std::uint8_t>(3840 * 3840, 44)}});
}

std::vector<std::uint8_t> WidestCells() {
  std::vector<std::uint8_t> cells;
  for (int block = 0; block < 240; ++block) cells.push_back(WidestBlockIndex(block));
  return cells;
}

class ZedconvProgramTest : public ConvDirTest {
 protected:
  // Runs the program in the scratch directory with standard input closed, as CI runs it; with
  // `boundKiB`, in that much address space at most.
  ConvRun Shell(const std::string& args, int boundKiB = 0) {
    const std::string bound = boundKiB ? "ulimit -v " + std::to_string(boundKiB) + " && " : "";
    const std::string cmd = "cd '" + dir.string() + "' && " + bound + "'" ZEDCONV_PATH "' " + args +
                            " >.stdout 2>.stderr </dev/null";
    const int status = std::system(cmd.c_str());
    ConvRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Get(".stdout"), Get(".stderr")};
    std::filesystem::remove(dir / ".stdout");
    std::filesystem::remove(dir / ".stderr");
    return r;
  }

  // `start`, then a hole up to `size` bytes.
  void Sparse(const std::string& name, const std::string& start, std::uintmax_t size) {
    Put(name, start);
    std::filesystem::resize_file(dir / name, size);
  }
};

TEST_F(ZedconvProgramTest, ConvertsBothWaysInItsWorkingDirectory) {
  const std::string picture = PictureBytes(2, 1, {5, 13});
  Put("PIC.ZED", picture);
  ConvRun r = Shell("pic.zed pic.png --scale 2");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  r = Shell("pic.png BACK.ZED");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Get("BACK.ZED"), PictureBytes(4, 2, {5, 5, 13, 13, 5, 5, 13, 13}));
}

TEST_F(ZedconvProgramTest, ExitCodesAndOneLineErrors) {
  ConvRun r = Shell("MISSING.ZED out.png");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "zedconv: MISSING.ZED: no such file\n");
  r = Shell("");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "zedconv: give an input and an output file (zedconv --help shows how)\n");
  r = Shell("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("usage: zedconv"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(List(), (std::set<std::string>{}));
}

// The converter's memory is bounded by the bytes a file holds and the picture it can give, never
// by what the file claims: every conversion runs in an address space of 64 MB (ulimit -v, a
// bound no allocation can pass, so the test needs no timing), PNGs crafted to claim gigabytes
// among them, and both directions at their largest. Files of any length are read as the editor
// reads them.
TEST_F(ZedconvProgramTest, EveryInputIsConvertedOrRefusedWithin64MB) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve far more address space than any bound";
  Put("text.png", testing_support::PngClaimingALongChunk("tEXt"));
  Put("itext.png", testing_support::PngClaimingALongChunk("iTXt"));
  Put("huge.png", testing_support::PngClaimingAHugeImage());
  const auto bomb = testing_support::DeflateBombPng();
  ASSERT_LT(bomb.size(), 240'000u);
  Put("bomb.png", bomb);
  Put("wide.png", WidestPng());
  Put("NOISE.ZED", NoisePicture());
  Sparse("SPARSE.ZED", PictureBytes(40, 40, {}), std::uintmax_t{3} << 30);
  Sparse("LINE.ZED", "x", std::uintmax_t{100} << 30);
  Sparse("padded.png", Get("wide.png"), std::uintmax_t{5} << 30);
  Put("wide.bmp", WidestBmp());
  Put("wide.pcx", WidestPcx());
  Put("wide.gif", WidestGif());
  Put("bomb.bmp", BmpRleBomb());
  Put("bomb.gif", GifBomb());
  ASSERT_LT(Get("bomb.bmp").size() + Get("bomb.gif").size(), 500'000u);
  Put("huge.bmp", testing_support::MakeBmp({40, 100000, 100000, 1, 24, 0, 0, {}, {}, {1, 2, 3, 0}, 0}));
  Put("huge.pcx", testing_support::MakePcx({65535, 65535, 3, 8, 65535, true, {1, 2, 3}, false, {}}));
  Put("huge.gif", testing_support::MakeGif(65535, 65535, testing_support::ProgramPalette(), 0,
                                           {{0, 0, 1, 1, false, {}, -1, {1}}}));

  const struct {
    std::string args;
    int code;
    std::string err;  // the whole of standard error; "(" ends a prefix for libpng's own words
  } cases[] = {
      {"text.png OUT.ZED", 1, "zedconv: text.png: not a readable PNG (a chunk is longer than the rest of the file)\n"},
      {"itext.png OUT.ZED --scale 64", 1, "zedconv: itext.png: not a readable PNG (a chunk is longer than the rest of the file)\n"},
      {"huge.png OUT.ZED", 1, "zedconv: huge.png: the image is 15360 x 15360 pixels; a picture has at most 240 x 240 cells\n"},
      {"huge.png OUT.ZED --scale 64", 1, "zedconv: huge.png: not a readable PNG ("},
      {"bomb.png BOMB.ZED --scale 64", 0, ""},
      {"wide.png WIDE.ZED --scale 64", 0, ""},
      {"padded.png PADDED.ZED --scale 64", 0, ""},
      {"NOISE.ZED noise.png --scale 64", 0, ""},
      {"noise.png BACK.ZED --scale 64", 0, ""},
      {"SPARSE.ZED sparse.png", 0, ""},
      {"huge.bmp OUT.ZED --scale 64", 1, "zedconv: huge.bmp: the image is 100000 x 100000 pixels; a picture has at most 240 x 240 cells\n"},
      {"huge.pcx OUT.ZED --scale 64", 1, "zedconv: huge.pcx: the image is 65535 x 65535 pixels; a picture has at most 240 x 240 cells\n"},
      {"huge.gif OUT.ZED --scale 64", 1, "zedconv: huge.gif: the image is 65535 x 65535 pixels; a picture has at most 240 x 240 cells\n"},
      {"wide.bmp WIDEBMP.ZED --scale 64", 0, ""},
      {"wide.pcx WIDEPCX.ZED --scale 64", 0, ""},
      {"wide.gif WIDEGIF.ZED --scale 64", 0, ""},
      {"bomb.bmp BOMBBMP.ZED -q", 0, ""},
      {"bomb.gif BOMBGIF.ZED -q", 0, ""},
      {"NOISE.ZED noise.gif --scale 64", 0, ""},
      {"noise.gif BACKGIF.ZED --scale 64", 0, ""},
      {"NOISE.ZED noise.pcx --scale 64", 0, ""},
      {"noise.pcx BACKPCX.ZED --scale 64", 0, ""},
      {"NOISE.ZED noise.bmp --scale 40", 0, ""},
      {"noise.bmp BACKBMP.ZED --scale 40", 0, ""},
      {"LINE.ZED line.png", 1, "zedconv: LINE.ZED: neither an image nor a picture the editor can load (a line runs past 64 KiB)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const ConvRun r = Shell(c.args, kBoundKiB);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.err.ends_with("(")) {
      EXPECT_TRUE(r.err.starts_with(c.err) && r.err.ends_with(")\n") && r.err.find('\n') + 1 == r.err.size()) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
  }
  EXPECT_EQ(Get("BOMB.ZED"), PictureBytes(240, 240, std::vector<std::uint8_t>(240 * 240)));
  EXPECT_EQ(Get("WIDE.ZED"), PictureBytes(240, 1, WidestCells()));
  EXPECT_EQ(Get("PADDED.ZED"), Get("WIDE.ZED"));
  EXPECT_EQ(Get("BACK.ZED"), Get("NOISE.ZED"));
  for (const std::string format : {"BMP", "PCX", "GIF"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Get("WIDE" + format + ".ZED"), Get("WIDE.ZED"));
    EXPECT_EQ(Get("BACK" + format + ".ZED"), Get("NOISE.ZED"));
  }
  for (const std::string format : {"BMP", "GIF"})
    EXPECT_EQ(Get("BOMB" + format + ".ZED"), PictureBytes(240, 240, std::vector<std::uint8_t>(240 * 240, 44)));
  EXPECT_GT(std::filesystem::file_size(dir / "noise.bmp"), std::uintmax_t{64'000'000}) << "written as it was made";
  const pc::PngReadResult sparse = pc::DecodePng(GetBytes("sparse.png"), 240, 240);
  EXPECT_EQ(sparse.image.width, 40);
  EXPECT_EQ(sparse.image.indices, std::vector<std::uint8_t>(40 * 40));
  EXPECT_FALSE(Has("OUT.ZED") || Has("line.png"));
}

// Memory the system refuses ends a conversion with one line and exit status 1, the output
// unmade, however little there is: from the least the program starts in to well beyond what
// the conversions need, each bound either converts in full or says so.
TEST_F(ZedconvProgramTest, RunningOutOfMemoryIsOneLineAndExitStatus1) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve far more address space than any bound";
  Put("NOISE.ZED", NoisePicture());
  Put("wide.png", WidestPng());
  Put("wide.gif", WidestGif());
  const std::set<std::string> before = List();
  int least = 0;
  for (int kib = 2000; kib <= 32000 && least == 0; kib += 250)
    if (Shell("--version", kib).code == 0) least = kib;
  ASSERT_GT(least, 0) << "zedconv did not start in 32 MB";
  const struct {
    std::string args, output, input;
  } conversions[] = {{"NOISE.ZED noise.png --scale 16", "noise.png", "NOISE.ZED"},
                     {"wide.png WIDE.ZED --scale 64", "WIDE.ZED", "wide.png"},
                     {"NOISE.ZED noise.gif --scale 16", "noise.gif", "NOISE.ZED"},
                     {"wide.gif WIDE.ZED --scale 64", "WIDE.ZED", "wide.gif"}};
  for (const auto& c : conversions) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Shell(c.args).code, 0);
    const std::string whole = Get(c.output);
    std::filesystem::remove(dir / c.output);
    bool refused = false, converted = false;
    for (int kib = least; kib <= least + 8000; kib += 500) {
      SCOPED_TRACE(testing::Message() << "ulimit -v " << kib);
      const ConvRun r = Shell(c.args, kib);
      if (r.code == 0) {
        converted = true;
        EXPECT_EQ(Get(c.output), whole);
        std::filesystem::remove(dir / c.output);
      } else {
        refused = true;
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "zedconv: " + c.input + ": not enough memory to convert it\n");
      }
      EXPECT_EQ(List(), before) << "no output and no temporary may be left";
    }
    EXPECT_TRUE(refused && converted) << "the bounds should reach from too little to enough";
  }
}

}  // namespace
