#pragma once
// The PC speaker and the millisecond delay that times its tones.
namespace pc {

void Sound(unsigned hz);
void NoSound();
// Holds the program for `ms` milliseconds.
void Delay(unsigned ms);

}  // namespace pc
