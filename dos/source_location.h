#pragma once
// std::source_location where the standard library has it. The web build's library (an older
// libc++) has not: there the compiler's built-in gives the one part we use, the function name.
#if __has_include(<source_location>)
#include <source_location>
namespace pc {
using SourceLocation = std::source_location;
}  // namespace pc
#else
namespace pc {
class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* function = __builtin_FUNCTION()) noexcept {
    SourceLocation here;
    here.function_ = function;
    return here;
  }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  const char* function_ = "";
};
}  // namespace pc
#endif
