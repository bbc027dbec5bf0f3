// The clipboard file's text form on any bytes, taken both as text and as a file: a text read as
// a block gives a block a cut could have written, whose text form reads back to it; a block's
// text form reads back to the very bytes.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "pc/clipboard_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 400000) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::string> file = pc::ClipboardFileOfText(bytes)) {
    if (!pc::CutBlockShape(*file)) std::abort();
    if (pc::ClipboardFileOfText(pc::ClipboardTextOf(*file)) != *file) std::abort();
  }
  const std::string text = pc::ClipboardTextOf(bytes);
  if (pc::CutBlockShape(bytes).has_value() == text.empty()) std::abort();
  if (!text.empty() && pc::ClipboardFileOfText(text) != std::string(bytes)) std::abort();
  return 0;
}
