#pragma once
// What the Wayland library writes on standard error while SDL looks for a window system. Where
// no Wayland display is there to try it complains at every start ("XDG_RUNTIME_DIR is invalid
// or not set in the environment."), which tells a user on X11, or one without any display,
// nothing; where a Wayland display was named, what it said is why no window opened.
#include <string>
#include <vector>

namespace pc {

// From construction to destruction (one such scope at a time) the Wayland library's messages
// are held back, in order; outside such a scope they go to standard error as the library would
// write them. Where the build has no Wayland client library nothing is held (the library then
// says what it says).
class HeldWaylandMessages {
 public:
  HeldWaylandMessages();
  ~HeldWaylandMessages();
  HeldWaylandMessages(const HeldWaylandMessages&) = delete;
  HeldWaylandMessages& operator=(const HeldWaylandMessages&) = delete;

  // What the library said so far, each message once, without its "error: " and its line end.
  std::vector<std::string> said() const;
};

}  // namespace pc
