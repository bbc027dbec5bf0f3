#pragma once
// A second, deliberately plain reading of the number rule, to check TextToNumber against: split
// the text into blanks, sign, "$" and digits, then let the standard library convert digits that
// are known to be all valid. Shared by the unit test and the fuzz target.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace reference {

struct NumberReading {
  bool valid = false;
  std::int32_t value = 0;
  // For an invalid text, the error positions (1-based) the rule allows: exactly one position for
  // a stray character or a text that ends too early; for a value out of range, any position among
  // or just after its digits up to where the digits stop.
  std::size_t errorLow = 0, errorHigh = 0;
};

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline NumberReading Invalid(std::size_t low, std::size_t high) { return {false, 0, low, high}; }

inline NumberReading ReadNumber(std::string_view s) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return Invalid(s.size() + 1, s.size() + 1);
  const bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  const bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i == s.size()) return Invalid(s.size() + 1, s.size() + 1);

  const std::size_t digitsStart = i;
  std::size_t digitsEnd = digitsStart;
  while (digitsEnd < s.size() && (hex ? IsHexDigit(s[digitsEnd]) : IsDecimalDigit(s[digitsEnd])))
    ++digitsEnd;
  std::string digits(s.substr(digitsStart, digitsEnd - digitsStart));
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  const std::string significant = firstNonZero == std::string::npos ? "" : digits.substr(firstNonZero);
  const bool tooLong = significant.size() > (hex ? 8u : 10u);
  std::int64_t magnitude = 0;
  if (!tooLong && !significant.empty()) magnitude = std::strtoll(significant.c_str(), nullptr, hex ? 16 : 10);
  const bool outOfRange =
      tooLong || (!hex && magnitude > (negative ? 2147483648LL : 2147483647LL));
  // A stray character after digits that already overflowed may be reported at either fault.
  if (outOfRange) return Invalid(digitsStart + 1, digitsEnd + 1);
  if (digitsEnd < s.size()) return Invalid(digitsEnd + 1, digitsEnd + 1);

  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;  // two's complement, as the 32-bit machine does it
  return {true, static_cast<std::int32_t>(bits), 0, 0};
}

}  // namespace reference
