/*
 * Converts code-page-866 text to UTF-8 for the current machine's host and drops the write's
 * result.
 */
#include "pc/console.h"

#include <string>

#include "codepage/codepage.h"
#include "pc/machine.h"

namespace pc {

void WriteText(std::string_view text) { Current().host().WriteConsole(Cp866ToUtf8(text)); }

void WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  Current().host().WriteConsole(Cp866ToUtf8(line));
}

}  // namespace pc
