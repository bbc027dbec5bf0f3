// The machine-free PNG writer and reader.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "palette/palette.h"
#include "png/png_reader.h"
#include "png/png_writer.h"
#include "tests/png/crafted_png.h"
#include "tests/png/make_png.h"

namespace {

using testing_support::MakePng;
using testing_support::PngChunk;
using testing_support::PngLayout;
using testing_support::PngStart;
using testing_support::PngWithChunks;

// A source over memory that counts what the reader asked of it.
class CountingSource final : public pc::PngSource {
 public:
  explicit CountingSource(std::span<const std::uint8_t> bytes) : memory_(bytes), size_(bytes.size()) {}
  std::uint64_t Size() const override { return size_; }
  bool Read(std::span<std::uint8_t> out) override {
    // Counted before the read is tried, so a request that fails counts too: the tests limit what
    // the reader asks for, not what it gets.
    asked += out.size();
    return memory_.Read(out);
  }
  std::uint64_t asked = 0;

 private:
  pc::MemoryPngSource memory_;
  std::uint64_t size_;
};

// The bytes wrap at 256, and the i / 3 term keeps the sequence from repeating every 256 pixels: it
// starts 0, 7, 14, 22, 29, 36.
std::vector<std::uint8_t> Pattern(int width, int height) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
  return px;
}

// The writer asks for one row at a time by its number, so `px` must hold width * height indices
// with no padding between rows.
std::vector<std::uint8_t> Encode(int width, int height, const std::vector<std::uint8_t>& px) {
  return pc::EncodeIndexedPng(width, height, pc::DefaultPalette(),
                              [&](int y) { return px.data() + static_cast<std::size_t>(y) * width; });
}

TEST(IndexedPngWriter, AnySizeDecodesToTheSameIndicesAndTheFullPalette) {
  // Single pixels, rows and columns are here beside widths past 240, which is why the decoding
  // below allows 4096 a side.
  const struct { int w, h; } sizes[] = {{1, 1}, {3, 2}, {2, 3}, {241, 1}, {1024, 5}, {1, 300}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    const auto px = Pattern(s.w, s.h);
    const auto png = Encode(s.w, s.h, px);
    const pc::PngReadResult r = pc::DecodePng(png, 4096, 4096);
    ASSERT_EQ(r.error, pc::PngError::None) << r.detail;
    EXPECT_EQ(r.image.width, s.w);
    EXPECT_EQ(r.image.height, s.h);
    ASSERT_TRUE(r.image.indexed);
    EXPECT_EQ(r.image.indices, px);
    ASSERT_EQ(r.image.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
      const pc::Rgb a = r.image.palette[i], b = pc::DefaultPalette()[i];
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "entry " << i;
      ASSERT_EQ(r.image.paletteAlpha[i], 255);
    }
  }
}

TEST(IndexedPngWriter, TheSmallestFileKeepsEveryIndexWithThePalettesFirstEntries) {
  // The highest index used decides the palette's length and the bits a pixel takes (1, 2, 4, 8).
  struct Case { int highest, bitDepth; };
  // Each depth is tried at its edges: 3 is the last index that fits 2 bits and 15 the last that
  // fits 4, while 16 already takes 8 because PNG has no depth between 4 and 8.
  const Case cases[] = {{0, 1}, {1, 1}, {3, 2}, {2, 2}, {15, 4}, {16, 8}, {255, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "highest index " << c.highest);
    const int w = 37, h = 23;  // rows that end inside a byte when packed
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i)
      px[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % static_cast<std::size_t>(c.highest + 1));
    // The formula need not reach the highest index by itself; one pixel set to it makes the
    // expected depth and palette length certain.
    px[px.size() / 2] = static_cast<std::uint8_t>(c.highest);
    const auto png = pc::EncodeIndexedPng(w, h, pc::DefaultPalette(),
                                          [&](int y) { return px.data() + static_cast<std::size_t>(y) * w; },
                                          pc::PngEffort::Smallest);
    // The signature and IHDR take 33 bytes, so this guards the look at byte 24: 8 of signature, 8
    // of chunk length and type, then 8 of width and height come before the depth.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[24], c.bitDepth);  // IHDR's bit depth
    const pc::PngReadResult r = pc::DecodePng(png, 4096, 4096);
    ASSERT_EQ(r.error, pc::PngError::None) << r.detail;
    ASSERT_TRUE(r.image.indexed);
    EXPECT_EQ(r.image.indices, px);
    // The palette stops at the highest index used, so 16 gives 17 entries even though 8-bit pixels
    // could name 256.
    ASSERT_EQ(r.image.palette.size(), static_cast<std::size_t>(c.highest + 1));
    for (int i = 0; i <= c.highest; ++i) {
      const pc::Rgb a = r.image.palette[i], b = pc::DefaultPalette()[i];
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "entry " << i;
    }
  }
}

TEST(IndexedPngWriter, TheSmallestFileIsNoLargerThanTheFastOne) {
  // Runs of one colour, a gradient, and noise: each way of compressing wins on one of them.
  const int w = 240, h = 240;
  std::vector<std::vector<std::uint8_t>> pictures(3, std::vector<std::uint8_t>(w * h));
  // A fixed seed gives the same noise on every run. The unsigned arithmetic wraps at 32 bits, and
  // the top byte is taken because the low bits of such a generator repeat soon.
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      pictures[0][i] = static_cast<std::uint8_t>((x / 30 + y / 40) % 3);
      // x + y reaches 478, so the gradient wraps once past 255.
      pictures[1][i] = static_cast<std::uint8_t>(x + y);
      seed = seed * 1103515245u + 12345u;
      pictures[2][i] = static_cast<std::uint8_t>(seed >> 24);
    }
  for (std::size_t k = 0; k < pictures.size(); ++k) {
    const auto& px = pictures[k];
    auto row = [&](int y) { return px.data() + static_cast<std::size_t>(y) * w; };
    const auto fast = pc::EncodeIndexedPng(w, h, pc::DefaultPalette(), row);
    const auto small = pc::EncodeIndexedPng(w, h, pc::DefaultPalette(), row, pc::PngEffort::Smallest);
    EXPECT_LE(small.size(), fast.size()) << "picture " << k;
    // A small file proves nothing if pixels were lost, so it is decoded as well. The limits equal
    // the picture's own size, which must still be accepted.
    EXPECT_EQ(pc::DecodePng(small, w, h).image.indices, px) << "picture " << k;
  }
}

TEST(IndexedPngWriter, RefusesAnEmptyImageAndReportsUnwritableFiles) {
  const std::vector<std::uint8_t> px(4);
  EXPECT_TRUE(Encode(0, 4, px).empty());
  EXPECT_TRUE(Encode(4, 0, px).empty());
  // The same four pixels serve whatever row is asked for, enough for images 4 wide.
  auto row = [&](int) { return px.data(); };
  const auto missing = std::filesystem::temp_directory_path() / "zed-no-such-dir" / "x.png";
  EXPECT_FALSE(pc::WriteIndexedPng(missing.string(), 4, 1, pc::DefaultPalette(), row));
#ifndef _WIN32  // a full disk of a device: Windows has none
  // This device opens normally and then fails writes for lack of space, so the failure comes after
  // the open, unlike the missing directory above.
  EXPECT_FALSE(pc::WriteIndexedPng("/dev/full", 4, 1, pc::DefaultPalette(), row));
#endif
}

struct RgbaCase {
  const char* name;
  PngLayout layout;
  std::vector<std::uint8_t> rgba;  // what the reader must give
};

// Low depths spread to the full range: the nibbles of 0x5F are 5 and 15, which become 0x55 and
// 255. 16-bit samples come down to 8, so 0x1234 gives 0x12. A transparent key is held as 16-bit
// words, {0, 9} being grey 9; the pixel that matches gets alpha 0 but keeps its colour, and an RGB
// pixel differing in one channel stays opaque.
std::vector<RgbaCase> RgbaCases() {
  return {
      {"grey 1-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {0x40}},
       {0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey 4-bit", {2, 1, PNG_COLOR_TYPE_GRAY, 4, false, {}, {}, {0x5F}},
       {0x55, 0x55, 0x55, 255, 255, 255, 255, 255}},
      {"grey 16-bit", {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {0x80, 0x80}},
       {0x80, 0x80, 0x80, 255}},
      {"grey with a transparent key", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {0, 9}, {9, 10}},
       {9, 9, 9, 0, 10, 10, 10, 255}},
      {"grey and alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {200, 17}},
       {200, 200, 200, 17}},
      {"RGB 8-bit", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {1, 2, 3, 250, 251, 252}},
       {1, 2, 3, 255, 250, 251, 252, 255}},
      {"RGB 16-bit", {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, {0xFF, 0xFF, 0, 0, 0x12, 0x34}},
       {255, 0, 0x12, 255}},
      {"RGB with a transparent key",
       {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {0, 1, 0, 2, 0, 3}, {1, 2, 3, 1, 2, 4}},
       {1, 2, 3, 0, 1, 2, 4, 255}},
      {"RGBA", {1, 1, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {10, 20, 30, 0}}, {10, 20, 30, 0}},
      {"RGB interlaced",
       {3, 2, PNG_COLOR_TYPE_RGB, 8, true, {}, {},
        {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
       {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, 255, 6, 6, 6, 255}},
  };
}

TEST(PngReader, GivesRgbaForEveryColourTypeOtherThanPalette) {
  for (const RgbaCase& c : RgbaCases()) {
    SCOPED_TRACE(c.name);
    const auto png = MakePng(c.layout);
    ASSERT_FALSE(png.empty());
    const pc::PngReadResult r = pc::DecodePng(png, 240, 240);
    ASSERT_EQ(r.error, pc::PngError::None) << r.detail;
    EXPECT_FALSE(r.image.indexed);
    EXPECT_EQ(r.image.width, c.layout.width);
    EXPECT_EQ(r.image.height, c.layout.height);
    EXPECT_EQ(r.image.rgba, c.rgba);
  }
}

TEST(PngReader, KeepsTheIndicesPaletteAndTransparencyOfAPackedIndexedImage) {
  // Rows start on a whole byte: three 4-bit pixels take 12 bits, so each row is two bytes with the
  // last nibble unused. 0x01, 0x20 reads as 0, 1, 2 and 0x12, 0x00 as 1, 2, 0.
  PngLayout s{3, 2, PNG_COLOR_TYPE_PALETTE, 4, false,
            {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 128}, {0x01, 0x20, 0x12, 0x00}};
  const pc::PngReadResult r = pc::DecodePng(MakePng(s), 240, 240);
  ASSERT_EQ(r.error, pc::PngError::None) << r.detail;
  ASSERT_TRUE(r.image.indexed);
  EXPECT_EQ(r.image.indices, (std::vector<std::uint8_t>{0, 1, 2, 1, 2, 0}));
  ASSERT_EQ(r.image.palette.size(), 3u);
  EXPECT_EQ(r.image.palette[2].b, 9);
  // Only two alphas were given for three colours; the entry without one is opaque.
  EXPECT_EQ(r.image.paletteAlpha, (std::vector<std::uint8_t>{0, 128, 255}));
}

TEST(PngReader, RefusesImagesBeyondTheLimitsFromTheirHeader) {
  // Too wide, too high, then both, so that each limit is seen to act alone.
  for (const auto& [w, h] : {std::pair{241, 1}, std::pair{1, 241}, std::pair{300, 300}}) {
    const auto png = MakePng({w, h, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}});
    const pc::PngReadResult r = pc::DecodePng(png, 240, 240);
    EXPECT_EQ(r.error, pc::PngError::TooLarge);
    // A refused image still reports its size, though it has no pixels.
    EXPECT_EQ(r.image.width, w);
    EXPECT_EQ(r.image.height, h);
    EXPECT_TRUE(r.image.rgba.empty());
  }
  // The limits are inclusive: exactly 240 x 240 is read.
  const auto edge = MakePng({240, 240, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {}});
  EXPECT_EQ(pc::DecodePng(edge, 240, 240).error, pc::PngError::None);

  // 15360 x 15360 pixels of 16-bit RGBA in 65 bytes: nothing past its header is read.
  const auto huge = testing_support::PngClaimingAHugeImage();
  ASSERT_EQ(huge.size(), 65u);
  CountingSource source(huge);
  pc::PngRowReader reader(source);
  EXPECT_FALSE(reader.ReadHeader(240, 240));
  EXPECT_EQ(reader.error(), pc::PngError::TooLarge);
  EXPECT_EQ(reader.image().width, 15360);
  EXPECT_EQ(reader.image().height, 15360);
  // 8 bytes of signature, then IHDR's length, type, 13 bytes of data and CRC: 8 + 4 + 4 + 13 + 4 =
  // 33.
  EXPECT_EQ(source.asked, 33u) << "the signature and IHDR";
}

// Each pass of an interlaced image comes as rows of its own; together they give every pixel
// once, the same pixels as the plain image's rows, whatever sizes leave some passes empty.
TEST(PngReader, AnInterlacedImageGivesEveryPixelOnceThroughItsPasses) {
  // A 1 x 1 image has pixels in the first of the seven passes only, while 8 x 8 has some in each;
  // 17 x 13 ends partway through the 8 x 8 pattern both ways.
  const struct { int w, h; } sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 9}, {9, 5}, {8, 8}, {1, 20}, {20, 1}, {17, 13}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    // Three bytes a pixel make a row 3 * w samples long, hence the wider pattern.
    PngLayout layout{w, h, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, Pattern(3 * w, h)};
    const auto plain = MakePng(layout);
    layout.interlaced = true;
    const auto interlaced = MakePng(layout);
    pc::MemoryPngSource source(interlaced);
    pc::PngRowReader reader(source);
    ASSERT_TRUE(reader.ReadHeader(240, 240));
    std::vector<int> seen(static_cast<std::size_t>(w) * h);
    pc::PngRow row;
    while (reader.NextRow(row)) {
      for (int i = 0; i < row.count; ++i) {
        // A pass row holds pixels that lie apart in the image. The second pass starts at column 4
        // and takes every eighth, so at 17 wide its two pixels land on x = 4 and 12.
        const int x = row.firstX + i * row.step;
        // This must stop the test before the next line, which would otherwise count outside
        // `seen`.
        ASSERT_TRUE(x < w && row.y < h) << x << "," << row.y;
        ++seen[static_cast<std::size_t>(row.y) * w + x];
      }
    }
    // The loop ends on false alone, so the error is checked to tell a finished image from a failed
    // one.
    EXPECT_EQ(reader.error(), pc::PngError::None) << reader.detail();
    // Counting the ones catches both faults: a pixel missed stays at 0 and a pixel given twice
    // reaches 2, and either leaves the count below w * h.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), w * h);
    const pc::PngReadResult a = pc::DecodePng(plain, 240, 240), b = pc::DecodePng(interlaced, 240, 240);
    ASSERT_EQ(a.error, pc::PngError::None);
    EXPECT_EQ(b.image.rgba, a.image.rgba);
  }
}

// The chunks are followed as the bytes pass: one that claims more than the file has left is
// refused as soon as its length is read, so that no claim costs memory or a long read; other
// chunks than the pixels' and their colours' (text here) are passed.
TEST(PngReader, AChunkLongerThanTheRestOfTheFileIsRefusedBeforeItIsRead) {
  const auto start = PngStart(2, 1, 8, PNG_COLOR_TYPE_GRAY);
  const std::vector<std::uint8_t> text = {'K', 'e', 'y', 0, 'v', 'a', 'l', 'u', 'e'};
  // The leading 0 is the row's filter byte, meaning no filter; the two pixels are 7 and 9.
  const std::uint8_t pixels[] = {0, 7, 9};
  const std::vector<std::uint8_t> chunks[] = {PngChunk("tEXt", text),
                                              PngChunk("IDAT", testing_support::Deflated(pixels, 1))};
  const auto good = PngWithChunks(start, chunks);
  const pc::PngReadResult r = pc::DecodePng(good, 240, 240);
  ASSERT_EQ(r.error, pc::PngError::None) << r.detail;
  EXPECT_EQ(r.image.rgba, (std::vector<std::uint8_t>{7, 7, 7, 255, 9, 9, 9, 255}));

  // The text chunk last and cut: claiming exactly what is left is followed (and the file then
  // ends early), one byte more is refused from the length alone.
  auto cut = start;
  const auto whole = PngChunk("tEXt", text);
  cut.insert(cut.end(), whole.begin(), whole.end());
  // The length is big-endian, so its lowest byte is the fourth: 9 becomes 10. With the CRC the
  // chunk now needs 14 bytes, but only 9 + 4 = 13 follow its type.
  cut[start.size() + 3] += 1;
  const pc::PngReadResult past = pc::DecodePng(cut, 240, 240);
  EXPECT_EQ(past.error, pc::PngError::Damaged);
  EXPECT_EQ(past.detail, "a chunk is longer than the rest of the file");
  // The added byte makes 14 left, just what the changed length claims.
  cut.push_back(0);
  const pc::PngReadResult exact = pc::DecodePng(cut, 240, 240);
  EXPECT_EQ(exact.error, pc::PngError::Damaged);
  // The file is still damaged, but for another reason, which shows that the length check does not
  // refuse a chunk that exactly fits.
  EXPECT_NE(exact.detail, "a chunk is longer than the rest of the file");

  for (const char* type : {"tEXt", "iTXt"}) {
    SCOPED_TRACE(type);
    const auto claims = testing_support::PngClaimingALongChunk(type);
    CountingSource source(claims);
    pc::PngRowReader reader(source);
    EXPECT_FALSE(reader.ReadHeader(240, 240));
    EXPECT_EQ(reader.error(), pc::PngError::Damaged);
    EXPECT_EQ(reader.detail(), "a chunk is longer than the rest of the file");
    EXPECT_LE(source.asked, 33u + 8u) << "nothing past the chunk's length and type";
  }
}

TEST(PngReader, TellsNonPngFromDamagedPng) {
  const std::string zed = "ZEDcells picture\r\n1\r\n1\r\nx";
  EXPECT_EQ(pc::DecodePng({reinterpret_cast<const std::uint8_t*>(zed.data()), zed.size()}, 240,
                          240).error,
            pc::PngError::NotPng);
  // No bytes at all count as not a PNG, rather than as a damaged one.
  EXPECT_EQ(pc::DecodePng({}, 240, 240).error, pc::PngError::NotPng);

  const auto good = MakePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, Pattern(24, 8)});
  auto cut = good;
  // Half the file keeps the signature, so it is known as a PNG and must be reported as damaged.
  cut.resize(good.size() / 2);
  auto flipped = good;
  // From the end, IEND takes 12 bytes and the IDAT's CRC 4, so 20 back falls in the last four
  // bytes of the compressed data, where zlib keeps its own checksum.
  flipped[flipped.size() - 20] ^= 0xFF;  // inside the last IDAT: its CRC no longer matches
  for (const auto* bytes : {&cut, &flipped}) {
    const pc::PngReadResult r = pc::DecodePng(*bytes, 240, 240);
    EXPECT_EQ(r.error, pc::PngError::Damaged);
    EXPECT_FALSE(r.detail.empty());
    // Rows decoded before the damage was met are not handed out as a partial image.
    EXPECT_TRUE(r.image.rgba.empty());
  }
}

}  // namespace
