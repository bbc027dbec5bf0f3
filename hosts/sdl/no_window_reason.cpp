/*
 * Builds the one-line explanation for a window that could not be opened. SearchedWindowSystems
 * gathers the environment, SDL's message and the Wayland library's answers into a
 * WindowSystemSearch; WhyNoWindow turns that into text without looking at the system again. A
 * display is blamed only when it is named and SDL_VIDEODRIVER allows its driver.
 */
#include "hosts/sdl/no_window_reason.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "hosts/sdl/window_system.h"

namespace pc {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The drivers SDL_VIDEODRIVER lets SDL try, separated by commas as SDL reads them; each
// compared without regard to case, as SDL does.
std::vector<std::string_view> Drivers(std::string_view list) {
  // The views point into `list`, whose characters must outlive them. Empty entries are skipped:
  // "x11,,wayland" gives two drivers, and "," gives none.
  std::vector<std::string_view> drivers;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (comma != 0) drivers.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return drivers;
}

// An empty variable allows every driver, but a list holding only commas allows none.
bool MayTry(std::string_view videoDriver, std::string_view name) {
  if (videoDriver.empty()) return true;
  for (std::string_view driver : Drivers(videoDriver))
    if (SameName(driver, name)) return true;
  return false;
}

// Whether SDL_VIDEODRIVER names nothing but the two window systems.
bool OnlyWindowSystems(std::string_view videoDriver) {
  // An empty list passes as well: with no driver named, nothing but the displays is left to blame.
  for (std::string_view driver : Drivers(videoDriver))
    if (!SameName(driver, "x11") && !SameName(driver, "wayland")) return false;
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
  return text;
}

// The library's own words come first, being the most specific. Otherwise waylandError decides: 0
// means the display answered but was still not usable, a positive errno adds its text, and a
// negative value adds no reason.
std::string WaylandCause(const WindowSystemSearch& s) {
  const std::string display = "the Wayland display \"" + s.waylandDisplay + "\" (WAYLAND_DISPLAY)";
  if (!s.waylandSaid.empty()) return "cannot connect to " + display + ": " + Joined(s.waylandSaid);
  if (s.waylandError == 0) return display + " could not be used";
  std::string cause = "cannot connect to " + display;
  if (s.waylandError > 0) {
    std::string why = std::strerror(s.waylandError);
    // The text continues a sentence after a colon, so "No such file" becomes "no such file".
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    cause += ": " + why;
  }
  return cause;
}

}  // namespace

std::string WhyNoWindow(const WindowSystemSearch& s) {
  std::vector<std::string> causes;
  if (!s.display.empty() && MayTry(s.videoDriver, "x11"))
    causes.push_back("cannot open the X display \"" + s.display + "\" (DISPLAY)");
  if (!s.waylandDisplay.empty() && MayTry(s.videoDriver, "wayland")) causes.push_back(WaylandCause(s));
  if (!causes.empty()) return Joined(causes);
  // Reached only when neither display could be blamed. The advice to set a variable fits only if
  // both are empty and no other driver was asked for.
  if (s.display.empty() && s.waylandDisplay.empty() && OnlyWindowSystems(s.videoDriver))
    return "no display: set DISPLAY or WAYLAND_DISPLAY, or run it in a desktop session";
  // SDL was asked for drivers that do not need these displays, or that leave out the one named.
  return "SDL_VIDEODRIVER=" + s.videoDriver + ": " +
         (s.libraryError.empty() ? "no window could be opened" : s.libraryError);
}

WindowSystemSearch SearchedWindowSystems(std::string libraryError, const HeldWaylandMessages& held) {
  WindowSystemSearch s;
  s.display = Environment("DISPLAY");
  s.waylandDisplay = Environment("WAYLAND_DISPLAY");
  s.videoDriver = Environment("SDL_VIDEODRIVER");
  s.libraryError = std::move(libraryError);
  if (!s.waylandDisplay.empty() && MayTry(s.videoDriver, "wayland")) s.waylandError = WaylandConnectionError();
  // Read after WaylandConnectionError, so that whatever the library says during that attempt is
  // included.
  s.waylandSaid = held.said();
  return s;
}

}  // namespace pc
