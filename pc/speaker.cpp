/*
 * Passes tones and delays to the bound machine's host; outside a run they throw.
 */
#include "pc/speaker.h"

#include "pc/machine.h"

namespace pc {

void Sound(unsigned hz) { Current().host().StartTone(hz); }

void NoSound() { Current().host().StopTone(); }

void Delay(unsigned ms) {
  Machine& m = Current();
  m.host().Sleep(ms, m.input());
}

}  // namespace pc
