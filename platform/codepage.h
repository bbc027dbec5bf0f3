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
// Characters that code page 866 lacks become "?".
std::string Utf8ToCp866(std::string_view utf8);

}  // namespace pc
