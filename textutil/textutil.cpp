/*
 * Works byte by byte on its arguments and keeps no state, so the results do not depend on the
 * locale. Upper-casing a string maps each byte on its own and keeps the length. Number parsing
 * goes through blanks, sign, "$" and digits in that order, and its failures leave through one
 * helper that turns the index into a position.
 */
#include "textutil/textutil.h"

namespace textutil {

std::uint8_t TestBit(std::uint8_t value, std::uint8_t n) {
  // Shifting by the width of int or more would be undefined.
  if (n > 7) return 0;
  return (value >> n) & 1u;
}

char UpCaseChar866(char c) {
  // Without the unsigned type, bytes above 127 could be negative and miss the ranges below.
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 160 && b <= 175) return static_cast<char>(b - 32);  // а..п -> А..П
  if (b >= 224 && b <= 239) return static_cast<char>(b - 80);  // р..я -> Р..Я
  if (b == 241) return static_cast<char>(240);                 // ё -> Ё
  return c;
}

std::string UpperCase866(std::string_view s) {
  std::string result;
  result.reserve(s.size());
  for (char c : s) result += UpCaseChar866(c);
  return result;
}

std::string NumberToText(std::int32_t n) { return std::to_string(n); }

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ParsedNumber Invalid(std::size_t index) {
  // "12x" stops at index 2 and reports position 3; a trailing blank is refused likewise.
  return {0, static_cast<std::uint16_t>(index + 1)};
}

}  // namespace

ParsedNumber TextToNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i == s.size()) return Invalid(i);

  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    if (i == s.size()) return Invalid(i);
  }

  if (s[i] == '$') {
    ++i;
    if (i == s.size()) return Invalid(i);
    std::uint32_t value = 0;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return Invalid(i);
      // Leading zeros do not count towards the eight digits.
      if (value > 0x0FFFFFFFu) return Invalid(i);  // a ninth hex digit does not fit 32 bits
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    // Read as two's complement; negation wraps like the 32-bit machine arithmetic it models.
    std::uint32_t result = negative ? 0u - value : value;
    // For example, "-$1" becomes 0xFFFFFFFF, which is -1.
    return {static_cast<std::int32_t>(result), 0};
  }

  // Accumulate as a magnitude; 2^31 itself is only allowed with a minus sign.
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return Invalid(i);
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after every digit keeps value far below the 64-bit limit.
    if (value > limit) return Invalid(i);
  }
  const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value)
                                            : static_cast<std::int64_t>(value);
  return {static_cast<std::int32_t>(signedValue), 0};
}

}  // namespace textutil
