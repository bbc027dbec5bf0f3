#include "platform/handed_file.h"

#include "platform/codepage.h"
#include "platform/machine.h"
#include "platform/private/input_sharing.h"
#include "platform/private/keyboard_state.h"

namespace pc {

std::optional<std::string> TakeHandedFile() {
  std::optional<std::string> name = Current().sharing().TakeHandedFile();
  if (!name) return std::nullopt;
  return Utf8ToCp866(*name);
}

bool WaitForKeyOrHandedFile() {
  Machine& m = Current();
  // A key whose 0 was read has its scan code still to come.
  if (m.keyboard().pendingScan) return false;
  return m.sharing().WaitForKeyOrHandedFile();
}

}  // namespace pc
