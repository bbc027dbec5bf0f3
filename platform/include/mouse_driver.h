#pragma once
// The two-button mouse driver behind software interrupt 33h.
#include <cstdint>

namespace pc {

// The register block handed to a software interrupt and holding its results afterwards.
struct Registers {
  std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;
};

// INT 33h: functions 0 (reset), 3 (state), 7 and 8 (ranges); others are ignored. Positions are
// driver units, kept within the last ranges set.
void Int33(Registers& regs);

}  // namespace pc
