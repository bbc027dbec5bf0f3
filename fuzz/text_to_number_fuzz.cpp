// TextToNumber on any text against the plain reference reading of the same rule: the same value,
// valid exactly when the reference says so, and an error position the rule allows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/textutil/text_to_number_reference.h"
#include "textutil/textutil.h"

using namespace textutil;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The programs' texts are at most 255 characters; the error position is 16 bits wide.
  if (size > 1000) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedNumber got = TextToNumber(text);
  const reference::NumberReading want = reference::ReadNumber(text);
  if (got.value != want.value) std::abort();
  if (want.valid != (got.errorPos == 0)) std::abort();
  if (!want.valid && (got.errorPos < want.errorLow || got.errorPos > want.errorHigh)) std::abort();
  // Every valid number reads back from its own decimal text.
  if (want.valid && TextToNumber(NumberToText(got.value)).value != got.value) std::abort();
  return 0;
}
