/*
 * Translates text between code page 866 and UTF-8 one character at a time, with Unicode code
 * points in between. Bytes below 0x80 are the same on both sides; the rest go through one table
 * built at compile time, read by index in one direction and searched in the other.
 */
#include "codepage/codepage.h"

#include <array>

namespace pc {
namespace {

// Entry i stands for byte 0x80 + i. The letters are split around the box characters: byte 0xE1 is
// entry 0x61, hence U+0441.
constexpr std::array<char16_t, 128> BuildUpperHalf() {
  std::array<char16_t, 128> t{};
  for (int i = 0; i < 48; ++i) t[i] = static_cast<char16_t>(0x0410 + i);         // А..я up to п
  for (int i = 0; i < 16; ++i) t[0x60 + i] = static_cast<char16_t>(0x0440 + i);  // р..я
  constexpr char16_t kBoxes[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
      0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
      0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
  for (int i = 0; i < 48; ++i) t[0x30 + i] = kBoxes[i];
  constexpr char16_t kTail[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                  0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  for (int i = 0; i < 16; ++i) t[0x70 + i] = kTail[i];
  return t;
}

constexpr std::array<char16_t, 128> kUpperHalf = BuildUpperHalf();

// Picks the shortest form that holds u: U+0410 becomes D0 90, U+2551 becomes E2 95 91.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

std::optional<char32_t> NextUtf8CodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
  char32_t u = b0 & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed: D0 41 fails with i on 41, so Utf8ToCp866 gives "?A".
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::nullopt;
    u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return u;
}

char32_t Cp866ToUnicode(std::uint8_t b) { return b < 0x80 ? b : kUpperHalf[b - 0x80]; }

// No value occurs twice in the table, so the search exactly undoes Cp866ToUnicode.
std::optional<std::uint8_t> UnicodeToCp866(char32_t u) {
  if (u < 0x80) return static_cast<std::uint8_t>(u);
  for (int i = 0; i < 128; ++i)
    if (kUpperHalf[i] == u) return static_cast<std::uint8_t>(0x80 + i);
  return std::nullopt;
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size());
  // The cast comes first because a signed char would turn upper-half bytes negative.
  for (char c : cp866) AppendUtf8(out, Cp866ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToCp866(std::string_view utf8) {
  std::string out;
  // No increment here: the decoder moves i by at least one byte, even on malformed input.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> u = NextUtf8CodePoint(utf8, i);
    const auto b = u ? UnicodeToCp866(*u) : std::nullopt;
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

}  // namespace pc
