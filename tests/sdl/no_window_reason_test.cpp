// Why no window opened, as the line says it: no display at all, the display that was named and
// what its library said, or the driver SDL was asked for; and the Wayland library's complaints
// held back while SDL looks for a window system, and let through again afterwards.
#include "hosts/sdl/no_window_reason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/wayland_messages.h"
#include "hosts/sdl/window_system.h"

namespace {

using pc::WindowSystemSearch;

const std::string kNoDisplay = "no display: set DISPLAY or WAYLAND_DISPLAY, or run it in a desktop session";

// Each row is one failed search with the exact sentence expected, compared whole. With both
// displays set, the two reasons are joined by "; ", the X display first.
TEST(WhyNoWindow, NamesTheDisplaysTriedOrSaysThatThereIsNone) {
  struct Case {
    const char* what;
    const char* display;
    const char* waylandDisplay;
    // A comma-separated list whose capitals do not matter: "wayland,X11" with no display set still
    // gives the no-display line, while "x11" alone keeps the Wayland display "w" out of the
    // answer.
    const char* videoDriver;
    std::vector<std::string> waylandSaid;
    // An errno, or one of two special values: 0 when the display answered, -1 when no reason is
    // known. ECONNREFUSED adds ": connection refused", but ENOENT beside the messages "one" and
    // "two" gives only ": one; two".
    int waylandError;
    const char* libraryError;
    std::string why;
  } const cases[] = {
      {"nothing set", "", "", "", {}, -1, "", kNoDisplay},
      {"nothing set, SDL asked for both window systems", "", "", "wayland,X11", {}, -1, "", kNoDisplay},
      {"an X display", "localhost:10.0", "", "", {}, -1, "",
       "cannot open the X display \"localhost:10.0\" (DISPLAY)"},
      {"a Wayland display and its errno", "", "w", "", {}, ECONNREFUSED, "",
       "cannot connect to the Wayland display \"w\" (WAYLAND_DISPLAY): connection refused"},
      {"what the Wayland library said goes before its errno", "", "w", "", {"one", "two"}, ENOENT, "",
       "cannot connect to the Wayland display \"w\" (WAYLAND_DISPLAY): one; two"},
      {"a Wayland display that answered but could not be used", "", "w", "", {}, 0, "",
       "the Wayland display \"w\" (WAYLAND_DISPLAY) could not be used"},
      {"a Wayland display, no reason known", "", "w", "", {}, -1, "",
       "cannot connect to the Wayland display \"w\" (WAYLAND_DISPLAY)"},
      {"both", ":1", "w", "", {}, ENOENT, "",
       "cannot open the X display \":1\" (DISPLAY); cannot connect to the Wayland display \"w\" "
       "(WAYLAND_DISPLAY): no such file or directory"},
      {"SDL kept to X11: the Wayland display is not tried", ":1", "w", "x11", {}, -1, "",
       "cannot open the X display \":1\" (DISPLAY)"},
      {"SDL kept to the window system not named", ":1", "", "wayland", {}, -1, "wayland not available",
       "SDL_VIDEODRIVER=wayland: wayland not available"},
      {"SDL asked for another driver", "", "", "kmsdrm", {}, -1, "kmsdrm not available",
       "SDL_VIDEODRIVER=kmsdrm: kmsdrm not available"},
  };
  for (const Case& c : cases) {
    const WindowSystemSearch search{c.display, c.waylandDisplay, c.videoDriver, c.waylandSaid,
                                    c.waylandError, c.libraryError};
    EXPECT_EQ(pc::WhyNoWindow(search), c.why) << c.what;
  }
}

// Sets (or with nullopt unsets) an environment variable for the length of a scope.
class Variable {
 public:
  Variable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string at once, since the setenv or unsetenv below may invalidate the pointer
    // getenv gave.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~Variable() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
    else ::unsetenv(name_);
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  // Kept as a pointer, not a copy, so the name must outlive the object; the uses below pass
  // literals.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(HeldWaylandMessages, HoldTheLibrarysComplaintsOnceEachAndLetThemThroughOutside) {
  // Without a runtime directory the library cannot turn the relative name wayland-0 into a socket
  // path, so the connection fails with ENOENT even on a desktop where a compositor is running.
  const Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
  const Variable display("WAYLAND_DISPLAY", "wayland-0");
  const std::string complaint = "XDG_RUNTIME_DIR is invalid or not set in the environment.";
  {
    const pc::HeldWaylandMessages held;
    testing::internal::CaptureStderr();
    const int error = pc::WaylandConnectionError();
    // Provokes the same complaint a second time, so that said() below can show one entry for two
    // failures.
    pc::WaylandConnectionError();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    if (error == -1) GTEST_SKIP() << "built without the Wayland client library";
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(held.said(), std::vector<std::string>{complaint});
  }
  // The holder went out of scope at the brace above, so the same failure must now reach standard
  // error, with the prefix and line end that said() leaves out.
  testing::internal::CaptureStderr();
  pc::WaylandConnectionError();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: " + complaint + "\n");
}

}  // namespace
