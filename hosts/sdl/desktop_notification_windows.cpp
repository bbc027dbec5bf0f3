// Windows has no session bus: a program started from the Start menu has its console, which
// shows what standard error says.
#include "hosts/sdl/desktop_notification.h"

namespace pc {

std::string SessionBusAddress() { return {}; }

bool SendDesktopNotification(const std::string&, std::string_view, std::string_view, std::string_view,
                             std::chrono::milliseconds) {
  return false;
}

void NotifyUnlessAtTerminal(std::string_view, std::string_view, std::string_view) {}

}  // namespace pc
