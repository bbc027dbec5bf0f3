// Reading Hershey JHF records, including the long ones that continue on further lines.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "pc/fonts/fontgen/jhf_reader.h"

namespace {

using fontgen::Glyph;
using fontgen::Point;
using fontgen::ReadJhf;
using fontgen::Stroke;

std::vector<Glyph> Read(const std::string& text) {
  std::istringstream in(text);
  return ReadJhf(in);
}

// The character standing for coordinate v.
char C(int v) { return static_cast<char>('R' + v); }

TEST(JhfReader, DecodesEdgesStrokesAndPenLifts) {
  // A space, and a plus sign drawn as two strokes.
  const auto glyphs = Read(
      "    1  1JZ\n"
      "    2  6JZRKRY RNRVR\n");
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].left, -8);
  EXPECT_EQ(glyphs[0].right, 8);
  EXPECT_TRUE(glyphs[0].strokes.empty());
  EXPECT_EQ(glyphs[1].left, -8);
  EXPECT_EQ(glyphs[1].right, 8);
  ASSERT_EQ(glyphs[1].strokes.size(), 2u);
  EXPECT_EQ(glyphs[1].strokes[0], (Stroke{{0, -7}, {0, 7}}));
  EXPECT_EQ(glyphs[1].strokes[1], (Stroke{{-4, 0}, {4, 0}}));
}

TEST(JhfReader, ToleratesCarriageReturnsAndBlankLines) {
  const auto glyphs = Read("    1  3JZRKRY\r\n\r\n    2  1LX\r\n");
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].strokes, (std::vector<Stroke>{{{0, -7}, {0, 7}}}));
  EXPECT_EQ(glyphs[1].left, -6);
}

// Lines stop at 72 characters; the pairs of a longer record go on in the next lines, and a
// break may even fall between the blank and the R of a pen lift.
TEST(JhfReader, JoinsRecordsContinuedOnFurtherLines) {
  Stroke zigzag;
  std::string pairs = "HZ";
  for (int i = 0; i < 40; ++i) {
    zigzag.push_back({i % 20 - 10, i % 2 ? 5 : -5});
    pairs += C(zigzag.back().x);
    pairs += C(zigzag.back().y);
  }
  pairs += " R";
  pairs += C(3);
  pairs += C(3);
  const int count = 1 + 40 + 1 + 1;
  std::string record = "  777 " + std::to_string(count) + pairs;
  ASSERT_EQ(record.size(), 8 + 2u * count);

  const std::size_t penLift = 8 + 2 + 2 * 40;  // where " R" starts
  const std::vector<std::size_t> breaks = {40, 72, penLift + 1};
  std::string text;
  std::size_t from = 0;
  for (std::size_t at : breaks) {
    text += record.substr(from, at - from) + "\n";
    from = at;
  }
  text += record.substr(from) + "\n";
  text += "  778  1JZ\n";

  const auto glyphs = Read(text);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0].left, -10);
  EXPECT_EQ(glyphs[0].right, 8);
  ASSERT_EQ(glyphs[0].strokes.size(), 2u);
  EXPECT_EQ(glyphs[0].strokes[0], zigzag);
  EXPECT_EQ(glyphs[0].strokes[1], (Stroke{{3, 3}}));
  EXPECT_EQ(glyphs[1].left, -8) << "the record after the long one starts on its own line";
}

TEST(JhfReader, MalformedRecordsAreReported) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"count is not a number", "    1  xJZ\n"},
      {"count of zero", "    1  0\n"},
      {"line shorter than the record header", "    1\n"},
      {"file ends inside a record", "    1  5JZRKRY\n"},
      {"more pairs than announced", "    1  2JZRKRY\n"},
  };
  for (const auto& c : cases) EXPECT_THROW(Read(c.text), std::runtime_error) << c.what;
}

TEST(JhfReader, AMissingFileIsReportedWithItsName) {
  try {
    fontgen::ReadJhfFile("/nonexistent/dir/futural.jhf");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/futural.jhf"), std::string::npos);
  }
}

}  // namespace
