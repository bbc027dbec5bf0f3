/*
 * Hands texts to the current machine's host; the two line writers append the newline to a copy
 * first, so that text and line end go out in one call.
 */
#include "platform/desktop.h"

#include <string>

#include "platform/machine.h"

namespace pc {

void SetWindowTitle(std::string_view utf8) { Current().host().SetTitle(utf8); }

void WriteErrorLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  Current().host().WriteError(line);
}

void NotifyUser(std::string_view summary, std::string_view body) {
  Current().host().Notify(Current().programName(), summary, body);
}

bool WriteOutputLine(std::string_view utf8) {
  std::string line(utf8);
  line += '\n';
  return Current().host().WriteConsole(line);
}

}  // namespace pc
