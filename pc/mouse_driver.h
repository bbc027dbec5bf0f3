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

// Where driver units lie on the screen, for pointing devices that name a place instead of moving
// (a finger or a pen on a touch screen): on both axes, unit u is under screen pixel
// origin + u * pixels / units. A program that gives its units a meaning on the screen (so many
// units per cell of a grid drawn at so many pixels a cell) says so here, and a touch then lands
// on the cell under the finger. A reset goes back to one unit per pixel from 0, 0.
struct PointerScale {
  int originX = 0, originY = 0;
  int pixels = 1, units = 1;  // both at least 1
  bool operator==(const PointerScale&) const = default;
};
void SetPointerScale(const PointerScale& scale);

}  // namespace pc
