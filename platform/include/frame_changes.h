#pragma once
// What a host must show again: the pixels that really changed since it last looked. A program
// often repaints pixels with the colours they already have; those cost a host nothing.
#include "screen.h"

namespace pc {

// Takes the drawn area of `screen`, copies the pixels in it that differ from `shown` into
// `shown`, and returns the smallest rectangle holding them (empty when none changed).
PixelRect TakeChangedPixels(Screen& screen, Screen& shown);

}  // namespace pc
