#pragma once
// Small pure helpers shared by both programs: a bit test, code-page-866 upper-casing and the
// conversions between numbers and decimal text. Texts are single-byte code-page-866 strings.
#include <cstdint>
#include <string>
#include <string_view>

namespace textutil {

// 1 when bit n (0 = lowest) of value is set, else 0. n above 7 gives 0.
std::uint8_t TestBit(std::uint8_t value, std::uint8_t n);

// Latin a-z and the Russian lower-case letters of code page 866 become capitals; every other
// byte comes back unchanged.
char UpCaseChar866(char c);
std::string UpperCase866(std::string_view s);

// Decimal digits, "-" in front of a negative number, no blanks, no leading zeros.
std::string NumberToText(std::int32_t n);

// The value of a decimal (or "$" hexadecimal) number text, with the 1-based position where the
// conversion stopped when the text is not a number (then the value is 0), or 0 when it is.
struct ParsedNumber {
  std::int32_t value;
  std::uint16_t errorPos;
};
ParsedNumber TextToNumber(std::string_view s);

}  // namespace textutil
