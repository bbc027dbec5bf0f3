#include "codepage/codepage.h"
#include "pc/handed_file.h"
#include "pc/machine.h"
#include "pc/private/input_sharing.h"
#include "pc/private/keyboard_state.h"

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
