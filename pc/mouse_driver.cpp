/*
 * Serves the program's mouse calls from the bound machine's MouseState: AX picks the function, and
 * results go back in the same registers.
 */
#include "pc/mouse_driver.h"

#include "pc/machine.h"
#include "pc/private/input_sharing.h"
#include "pc/private/mouse_state.h"

namespace pc {

void Int33(Registers& regs) {
  Machine& m = Current();
  MouseState& mouse = m.mouse();
  switch (regs.AX) {
    case 0:
      mouse.Reset();
      m.host().ProgramUsesMouse();
      regs.AX = 0xFFFF;  // driver installed
      regs.BX = 2;       // two buttons
      break;
    case 3:
      // The poll comes before the reads because it may apply a queued event that changes the
      // buttons or position.
      m.sharing().PollMouse();
      regs.BX = mouse.buttons();
      regs.CX = static_cast<std::uint16_t>(mouse.x());
      regs.DX = static_cast<std::uint16_t>(mouse.y());
      break;
    case 7:
      mouse.SetXRange(regs.CX, regs.DX);  // unsigned bounds: up to 240 * 240 - 1
      break;
    case 8:
      mouse.SetYRange(regs.CX, regs.DX);
      break;
    default:
      break;
  }
}

void SetPointerScale(const PointerScale& scale) { Current().mouse().SetPointerScale(scale); }

}  // namespace pc
