#pragma once
// What a program tells the desktop around the emulated PC: the title of its window, the lines
// a Linux user reads on standard error and the news a desktop notification brings. The texts are
// UTF-8: they name files as the file system spells them.
#include <string_view>

namespace pc {

void SetWindowTitle(std::string_view utf8);
// `utf8` without its newline.
void WriteErrorLine(std::string_view utf8);
// News the user must not miss, beside its line on standard error, for a user who never sees
// that stream: the desktop's notifications where there are any (pc::Host::Notify).
void NotifyUser(std::string_view summary, std::string_view body);
// The same on standard output, beside the console's code-page-866 texts; false when it could not
// be written.
bool WriteOutputLine(std::string_view utf8);

}  // namespace pc
