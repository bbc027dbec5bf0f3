/*
 * Turns key events into DOS reads, with pendingScan holding the second half of an extended key
 * between calls.
 */
#include "pc/keyboard.h"

#include "pc/machine.h"
#include "pc/private/input_sharing.h"
#include "pc/private/keyboard_state.h"

namespace pc {

char ReadKey() {
  Machine& m = Current();
  if (auto& pending = m.keyboard().pendingScan) {
    const char scan = static_cast<char>(*pending);
    pending.reset();
    return scan;
  }
  const InputEvent key = m.sharing().TakeKey();
  if (key.character != 0) return static_cast<char>(key.character);
  // F1 gives 0 now and 59 at the next call, before the queue is looked at again.
  m.keyboard().pendingScan = key.scan;
  return 0;
}

bool KeyPressed() {
  Machine& m = Current();
  if (m.keyboard().pendingScan) return true;
  return m.sharing().KeyAtHead();
}

}  // namespace pc
