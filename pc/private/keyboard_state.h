#pragma once
// What the keyboard keeps between calls.
#include <cstdint>
#include <optional>

namespace pc {

struct KeyboardState {
  // The scan code of an extended key whose 0 ReadKey has already returned.
  std::optional<std::uint8_t> pendingScan;
};

}  // namespace pc
