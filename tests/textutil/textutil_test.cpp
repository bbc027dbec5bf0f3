/*
 * Checks the text helpers against literal answers: single bits of a byte, upper-casing of code
 * page 866 bytes, and numbers turned into text and back. Reading a number is covered in three
 * steps: fixed texts with exact error positions, overflowing texts with bounds only, and a
 * comparison with a second, plain reading. That reading is first held to known answers, and only
 * then are both run over every short text of a small alphabet.
 */
#include "textutil/textutil.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/textutil/text_to_number_reference.h"

namespace {

using namespace textutil;

TEST(TestBit, ReadsEachBit) {
  struct Case { std::uint8_t value, n, bit; };
  const Case cases[] = {{5, 0, 1}, {5, 1, 0}, {5, 2, 1}, {0, 0, 0}, {0, 7, 0}, {128, 7, 1},
                        {3, 1, 1}, {2, 0, 0}, {6, 1, 1}, {7, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(TestBit(c.value, c.n), c.bit) << int(c.value) << " bit " << int(c.n);
  for (std::uint8_t n = 0; n < 8; ++n) EXPECT_EQ(TestBit(255, n), 1);
}

// The lower-case Russian letters lie in two runs with different distances to their capitals:
// 160..175 drop by 32 (160 to 128), 224..239 by 80 (224 to 144). 241 lies outside both and drops
// by one.
TEST(UpCaseChar866, FoldsLatinAndRussianLettersOnly) {
  const std::pair<int, int> changed[] = {{97, 65}, {122, 90}, {160, 128}, {175, 143}, {224, 144},
                                         {235, 155}, {236, 156}, {239, 159}, {241, 240}};
  for (auto [from, to] : changed)
    EXPECT_EQ(static_cast<unsigned char>(UpCaseChar866(static_cast<char>(from))), to) << from;
  for (int same : {65, 90, 96, 123, 176, 223, 240, 242, 243, 247, 0, 255})
    EXPECT_EQ(static_cast<unsigned char>(UpCaseChar866(static_cast<char>(same))), same) << same;
}

TEST(UpperCase866, KeepsPunctuationAndLength) {
  EXPECT_EQ(UpperCase866("c:\\pics\\my_pic1.zed"), "C:\\PICS\\MY_PIC1.ZED");
  EXPECT_EQ(UpperCase866(""), "");
  // The final x is no hex digit, so the escape before it ends at F1.
  EXPECT_EQ(UpperCase866("\xA0\xE0\xF1x"), "\x80\x90\xF0X");
}

TEST(NumberToText, WritesPlainDecimal) {
  EXPECT_EQ(NumberToText(0), "0");
  EXPECT_EQ(NumberToText(1), "1");
  EXPECT_EQ(NumberToText(240), "240");
  EXPECT_EQ(NumberToText(-12), "-12");
  EXPECT_EQ(NumberToText(-2147483647 - 1), "-2147483648");
}

// An errorPos of 0 means valid; otherwise it is 1-based and the value must be 0. A text that ends
// too early is reported one past its end, so three blanks give 4. In $123456789 the ninth hex
// digit, at position 10, is the one too many for 32 bits.
TEST(TextToNumber, ValidAndInvalidTexts) {
  struct Case { std::string text; std::int32_t value; std::uint16_t errorPos; };
  const Case cases[] = {
      {" 40", 40, 0},        {"+40", 40, 0},           {"040", 40, 0},
      {"$28", 40, 0},        {"-5", -5, 0},            {"-$10", -16, 0},
      {"$ffffffff", -1, 0},  {"$7FFFFFFF", 2147483647, 0},
      {"2147483647", 2147483647, 0},                   {"-2147483648", -2147483647 - 1, 0},
      {"40 ", 0, 3},         {"   ", 0, 4},            {"", 0, 1},
      {"abc", 0, 1},         {"4_", 0, 2},             {"$", 0, 2},
      {"+", 0, 2},           {"-", 0, 2},              {"\t40", 0, 1},
      {"$123456789", 0, 10}, {"$12G", 0, 4},           {"1e3", 0, 2},
  };
  for (const auto& c : cases) {
    const ParsedNumber r = TextToNumber(c.text);
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.errorPos, c.errorPos) << '"' << c.text << '"';
  }
}

TEST(TextToNumber, OutOfRangeIsInvalidWithAPositionInTheDigits) {
  for (const std::string text : {"2147483648", "-2147483649", "99999999999"}) {
    const ParsedNumber r = TextToNumber(text);
    EXPECT_EQ(r.value, 0) << text;
    EXPECT_GE(r.errorPos, text[0] == '-' ? 2 : 1) << text;
    EXPECT_LE(r.errorPos, text.size() + 1) << text;
  }
}

// The reference the fuzz target trusts must itself give the documented answers, and the real
// conversion must agree with it on every short text over the characters that matter.
TEST(TextToNumber, AgreesWithThePlainReference) {
  for (const std::string text : {" 40", "+40", "040", "$28", "-5", "-2147483648", "2147483648",
                                 "40 ", "", "   ", "abc", "4_", "$", "$123456789", "-$80000000"}) {
    const reference::NumberReading ref = reference::ReadNumber(text);
    const ParsedNumber r = TextToNumber(text);
    EXPECT_EQ(r.value, ref.value) << '"' << text << '"';
    EXPECT_EQ(r.errorPos == 0, ref.valid) << '"' << text << '"';
  }
  EXPECT_EQ(reference::ReadNumber(" 40").value, 40);
  EXPECT_EQ(reference::ReadNumber("$28").value, 40);
  EXPECT_EQ(reference::ReadNumber("-$80000000").value, -2147483647 - 1);
  EXPECT_FALSE(reference::ReadNumber("40 ").valid);
  EXPECT_FALSE(reference::ReadNumber("2147483648").valid);

  const std::string alphabet = " +-$09aF_";
  std::string text;
  for (int length = 0; length <= 4; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= static_cast<int>(alphabet.size());
    // n is read as a number in base 9, the alphabet's size, lowest digit first: for length 2, n =
    // 12 gives 12 % 9 = 3, "$", then 1, "+", so the text is "$+".
    for (int n = 0; n < combinations; ++n) {
      text.clear();
      for (int i = 0, m = n; i < length; ++i, m /= static_cast<int>(alphabet.size()))
        text += alphabet[m % alphabet.size()];
      const reference::NumberReading ref = reference::ReadNumber(text);
      const ParsedNumber r = TextToNumber(text);
      ASSERT_EQ(r.value, ref.value) << '"' << text << '"';
      if (ref.valid) {
        ASSERT_EQ(r.errorPos, 0) << '"' << text << '"';
      } else {
        // Four characters cannot overflow 32 bits, so here the reference's low and high are the
        // same and the position must match exactly.
        ASSERT_GE(r.errorPos, ref.errorLow) << '"' << text << '"';
        ASSERT_LE(r.errorPos, ref.errorHigh) << '"' << text << '"';
      }
    }
  }
}

}  // namespace
