#pragma once
// The text console (code page 866 texts; shown to the user as UTF-8).
#include <string_view>

namespace pc {

void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});

}  // namespace pc
