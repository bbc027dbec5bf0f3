#pragma once
// Desktop notifications: the freedesktop notification service on the user's session bus (D-Bus),
// which every Linux desktop runs. Used for what a program started from a menu must not miss.
#include <chrono>
#include <string>
#include <string_view>

namespace pc {

// The most a notification may hold a program (at its exit, say): less than a user notices.
inline constexpr std::chrono::milliseconds kNotificationBudget{90};

// The session bus's address as the environment gives it (DBUS_SESSION_BUS_ADDRESS, else the
// bus socket in XDG_RUNTIME_DIR when there is one); empty when there is none. A bus that would
// have to be started first ("autolaunch:") counts as none: that would start an X11 program.
std::string SessionBusAddress();

// Sends one notification from `appName` through the bus at `address` and waits for the service
// to take it, for no longer than `budget` in all. False when no bus or no service answered in
// time or it refused; nothing is said about it, and nothing is left behind.
bool SendDesktopNotification(const std::string& address, std::string_view appName,
                             std::string_view summary, std::string_view body,
                             std::chrono::milliseconds budget);

// News a program's user must not miss, from `appName`: a user at a terminal has read it on
// standard error, anyone else (a program started from a desktop's menu, its errors going to a
// journal or nowhere) gets it as a notification on the session bus, if a service takes it
// within kNotificationBudget. Nothing on Windows, whose programs keep their console.
void NotifyUnlessAtTerminal(std::string_view appName, std::string_view summary, std::string_view body);

}  // namespace pc
