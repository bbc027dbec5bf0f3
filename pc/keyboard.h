#pragma once
// The keyboard with DOS semantics: a key is its character code, or 0 followed by its scan code.
namespace pc {

// Waits for a key and returns its character; for a key without one, 0 now and the scan code at
// the next call.
char ReadKey();
// Whether a key is waiting, without waiting and without taking it.
bool KeyPressed();

// Scan codes of the keys without a character.
namespace scan {
inline constexpr unsigned char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
                               F8 = 66, F9 = 67, F10 = 68, F11 = 133, F12 = 134;
inline constexpr unsigned char Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                               Down = 80, PgDn = 81, Insert = 82, Delete = 83;
}  // namespace scan

}  // namespace pc
