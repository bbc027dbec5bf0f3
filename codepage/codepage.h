#pragma once
// Code page 866, the character set of the programs' texts, and UTF-8, the host's. The upper half
// holds the Cyrillic letters and the box-drawing characters (the latter identical to code page
// 437's, so the editor's banner frame comes out right too).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

char32_t Cp866ToUnicode(std::uint8_t b);
std::optional<std::uint8_t> UnicodeToCp866(char32_t u);

std::string Cp866ToUtf8(std::string_view cp866);
// Characters that code page 866 lacks become "?", and so does each malformed sequence.
std::string Utf8ToCp866(std::string_view utf8);

// Decodes the UTF-8 sequence that starts at s[i] (i < s.size()) and moves i past it. A malformed
// sequence (a stray continuation byte, a lead byte above F7, a sequence cut short) gives no value;
// i then stands after its lead byte and the continuation bytes that followed it, so a loop over a
// text always advances and picks up again at the next byte that can start a sequence.
std::optional<char32_t> NextUtf8CodePoint(std::string_view s, std::size_t& i);

}  // namespace pc
