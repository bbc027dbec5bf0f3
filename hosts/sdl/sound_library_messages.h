#pragma once
// The console belongs to the program: its banner and its error lines, and nothing else.

namespace pc {

// Keeps the ALSA library from writing its complaints to stderr (on a machine without a sound
// card it writes eight lines each time SDL looks for a sound output). Call before SDL opens
// its audio; does nothing where the library is not installed.
void SilenceSoundLibraryMessages();

}  // namespace pc
