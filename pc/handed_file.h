#pragma once
// Files handed to the running program from outside: dropped on its window, opened with it from
// the desktop, given to the page (its Open…, a share). They arrive in order with keys and the
// mouse; one the program does not look for waits without holding up the keys behind it.
#include <optional>
#include <string>

namespace pc {

// The next handed file's name (code page 866, as the command line gives names: a path the DOS
// file services take), taken; nothing when none waits. Does not wait.
std::optional<std::string> TakeHandedFile();

// Waits until a key or a handed file comes, taking neither: true when it is a file.
bool WaitForKeyOrHandedFile();

}  // namespace pc
