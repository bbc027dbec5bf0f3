// Registration of the linked stroked fonts and the refusal of damaged images.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "image_format/checksum.h"
#include "image_format/font_image_format.h"
#include "image_format/little_endian.h"
#include "pc/graph.h"
#include "pc/linked_images.h"
#include "tests/fonts/ink.h"
#include "tests/support/run_helpers.h"

namespace {

using namespace pc;
using namespace font_testing;
using testing_support::Rig;
namespace fi = pc::font_image;

using Image = std::vector<std::uint8_t>;

// The damage cases edit their image, so each needs bytes of its own.
Image Copy(std::span<const std::uint8_t> s) { return Image(s.begin(), s.end()); }

// Writes a fresh CRC, so that only the field under test is wrong.
void Reseal(Image& b) {
  // The CRC fills the last kCrcSize bytes and covers everything before them. Call this after the
  // last edit or resize, and with an image of at least kCrcSize bytes, or the subtraction wraps.
  const std::size_t body = b.size() - fi::kCrcSize;
  WriteLe32(b, body, Crc32(std::span<const std::uint8_t>(b.data(), body)));
}

// The table starts at the image's own first code: if that were 32, 'A' (65) would be entry 33.
// Codes below the first have no entry, and the header field must still be intact when this is
// called.
std::size_t GlyphEntry(const Image& b, int code) {
  return fi::kHeaderSize + (code - ReadLe16(b, fi::kFirstAt)) * fi::kGlyphEntrySize;
}

// The stroke points follow the glyph table directly, so a changed glyph count would move this
// offset.
std::size_t PointsStart(const Image& b) {
  return fi::kHeaderSize + ReadLe16(b, fi::kCountAt) * fi::kGlyphEntrySize;
}

// Pairs the function that returns a linked image with the number RegisterBGIfont must answer for
// it.
struct LinkedFont {
  const char* name;
  std::span<const std::uint8_t> (*image)();
  int number;
};
const LinkedFont kLinked[] = {
    {"Gothic", GothicFontImage, GothicFont},
    {"Small", SmallFontImage, SmallFont},
    {"Script", ScriptFontImage, ScriptFont},
};

// The checksum the images are sealed with: the common CRC-32's check values, and bit for bit the
// polynomial's definition over lengths and contents where a table slip would show.
TEST(FontImage, TheSealIsTheCommonCrc32) {
  const auto bytes = [](std::string_view s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  EXPECT_EQ(Crc32(bytes("")), 0u);
  EXPECT_EQ(Crc32(bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32(bytes("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
  // Works one bit at a time from the low end, with the register starting as all ones and inverted
  // at the end. With no bytes that gives ~0xFFFFFFFF = 0, as expected for the empty string above.
  const auto bitwise = [](std::span<const std::uint8_t> b) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t v : b) {
      crc ^= v;
      for (int k = 0; k < 8; ++k) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
  };
  Image every(256);
  // 167 is odd, so the 256 results, cut to a byte, take every value once: 13, 180, 91 and so on.
  for (int i = 0; i < 256; ++i) every[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 167 + 13);
  for (std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{255}, std::size_t{256}}) {
    const auto part = std::span<const std::uint8_t>(every.data(), n);
    EXPECT_EQ(Crc32(part), bitwise(part)) << n << " bytes";
  }
}

TEST(FontImage, TheLinkedImagesRegisterUnderTheirNumbers) {
  Rig rig;
  rig.Run([] {
    for (const LinkedFont& f : kLinked) {
      EXPECT_EQ(RegisterBGIfont(f.image()), f.number) << f.name;
      EXPECT_EQ(GraphResult(), grOk) << f.name;
    }
  });
}

// Every kind of damage ends in the same answer, whatever the check that catches it.
TEST(FontImage, DamagedCopiesAreInvalidFontFiles) {
  // A named edit to a fresh copy. Without Reseal the old CRC no longer fits the bytes; with it the
  // CRC is right, and the refusal must come from a check of the contents.
  struct Damage {
    std::string what;
    std::function<void(Image&)> apply;
  };
  const std::vector<Damage> damages = {
      {"empty", [](Image& b) { b.clear(); }},
      {"header only", [](Image& b) { b.resize(fi::kHeaderSize); }},
      {"one byte short", [](Image& b) { b.pop_back(); }},
      {"one byte over", [](Image& b) { b.push_back(0); }},
      {"flip in the magic", [](Image& b) { b[2] ^= 0x01; }},
      {"flip in the font number", [](Image& b) { b[fi::kNumberAt] ^= 0x10; }},
      {"flip in a scale", [](Image& b) { b[fi::kScalesAt + 6] ^= 0x04; }},
      {"flip in the glyph table", [](Image& b) { b[GlyphEntry(b, 'A') + 2] ^= 0x01; }},
      {"flip in the strokes", [](Image& b) { b[PointsStart(b) + 101] ^= 0x20; }},
      {"flip in the last stroke byte", [](Image& b) { b[b.size() - fi::kCrcSize - 1] ^= 0x80; }},
      {"flip in the CRC", [](Image& b) { b[b.size() - 1] ^= 0x01; }},
      // The same kinds of damage with a CRC that matches them.
      {"sealed: other magic", [](Image& b) { b[0] = 'X'; Reseal(b); }},
      {"sealed: other version", [](Image& b) { WriteLe16(b, fi::kVersionAt, fi::kVersion + 1); Reseal(b); }},
      {"sealed: no glyphs", [](Image& b) {
         // Size, glyph count and all four bytes of the point count are changed together, so the
         // image agrees with itself and having no glyphs is its only fault.
         b.resize(fi::ImageSize(0, 0));
         WriteLe16(b, fi::kCountAt, 0);
         for (std::size_t i = 0; i < 4; ++i) b[fi::kPointCountAt + i] = 0;
         Reseal(b);
       }},
      {"sealed: span past code 255", [](Image& b) { WriteLe16(b, fi::kFirstAt, 250); Reseal(b); }},
      {"sealed: one point more announced", [](Image& b) {
         // Only the announced count changes; the image keeps its length, so the two disagree.
         b[fi::kPointCountAt] = static_cast<std::uint8_t>(b[fi::kPointCountAt] + 1);
         Reseal(b);
       }},
      {"sealed: glyph starts past the strokes", [](Image& b) {
         // The first two bytes of an entry say where the glyph starts; 0xFFF0 is 65520.
         WriteLe16(b, GlyphEntry(b, 'A'), 0xFFF0);
         Reseal(b);
       }},
      {"sealed: last glyph runs past the strokes", [](Image& b) {
         // The last entry ends where the points start. Its length, at offset 2, has to grow here:
         // a longer glyph in the middle could still end inside the strokes.
         const std::size_t last = PointsStart(b) - fi::kGlyphEntrySize;
         WriteLe16(b, last + 2, ReadLe16(b, last + 2) + 1);
         Reseal(b);
       }},
      {"sealed: right edge left of the left edge", [](Image& b) {
         // The edge is a signed byte, so -100 is stored as 156.
         b[GlyphEntry(b, 'M') + 5] = static_cast<std::uint8_t>(-100);
         Reseal(b);
       }},
      {"sealed: a zero scale", [](Image& b) { WriteLe16(b, fi::kScalesAt + 2 * 3, 0); Reseal(b); }},
      {"sealed: half a pen lift", [](Image& b) {
         // A pen lift takes both bytes of a point; here only the first one says so.
         b[PointsStart(b)] = static_cast<std::uint8_t>(fi::kPenUp);
         b[PointsStart(b) + 1] = 0;
         Reseal(b);
       }},
  };
  Rig rig;
  rig.Run([&] {
    for (const LinkedFont& f : kLinked) {
      for (const Damage& d : damages) {
        // Copied anew for each case, so damage does not add up and the linked image stays whole.
        Image image = Copy(f.image());
        d.apply(image);
        EXPECT_EQ(RegisterBGIfont(image), grInvalidFont) << f.name << ": " << d.what;
        // Kept in a variable because reading the result clears it, as the last check of this loop
        // shows.
        const int result = GraphResult();
        EXPECT_EQ(result, grInvalidFont) << f.name << ": " << d.what;
        EXPECT_EQ(GraphErrorMsg(result), "Invalid font file ()") << f.name << ": " << d.what;
        EXPECT_EQ(GraphResult(), grOk) << "reading the result clears it";
      }
    }
  });
}

TEST(FontImage, ADriverImageIsNoFont) {
  Rig rig;
  rig.Run([] {
    // The driver image is passed unchanged, so it is refused for its kind and not for damage.
    EXPECT_EQ(RegisterBGIfont(Svga256DriverImage()), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);
  });
}

// The registered font keeps what it needs: the bytes handed over may go away afterwards.
TEST(FontImage, TheRegisteredFontOutlivesTheBytesItCameFrom) {
  Rig rig;
  rig.Run([] {
    pc::StartSvgaGraphics();
    Image bytes = Copy(ScriptFontImage());
    // ASSERT leaves the lambda on failure, since the drawings below mean nothing without the font.
    ASSERT_EQ(RegisterBGIfont(bytes), ScriptFont);
    // Zeroed before being released, so a font still pointing at these bytes would not find the old
    // strokes there. clear() alone would keep the storage.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    ClearScreen();
    SetColor(15);
    SetTextStyle(ScriptFont, HorizDir, 5);
    OutTextXY(100, 100, "Copy");
    const std::vector<int> fromCopy = InkPixels(Current().screen());

    // The same number is registered again from the linked image, to give the drawing that the
    // copy's must match.
    ASSERT_EQ(RegisterBGIfont(ScriptFontImage()), ScriptFont);
    ClearScreen();
    SetTextStyle(ScriptFont, HorizDir, 5);
    OutTextXY(100, 100, "Copy");
    // Without this, two blank screens would count as a match.
    EXPECT_FALSE(fromCopy.empty());
    EXPECT_EQ(InkPixels(Current().screen()), fromCopy);
  });
}

}  // namespace
