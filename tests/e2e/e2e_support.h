#pragma once
// Driving a program through its real window, for end-to-end tests.
//
// A test binary runs under tests/e2e/with_xvfb.sh (register it with zed_e2e_test), so DISPLAY
// names a private virtual X server of 1280 x 1024 and nothing else runs there. The program is
// started with its stdout and stderr captured; its window is found by its title; keys, motion
// and clicks go to it through xdotool as if a user made them; screenshots are read back and
// the pixels of the emulated 1024 x 768 screen located inside the window.
//
// Under tests/e2e/with_weston.sh (inside with_xvfb.sh) the programs are clients of a private
// weston on that X server instead: their window is then the surface the compositor's scene graph
// (weston-debug) shows for the program's process, inside the compositor's own X window, and
// whatever frame libdecor draws around it is made of the process's other surfaces; keys and the
// pointer reach it through the compositor. Closing the window and resizing it by hand are X
// requests and are not available there.
//
//   e2e::WindowedProgram p({.path = ZEDCELLS_PATH, .args = {"A.ZED"}, .title = "ZEDcells"});
//   ASSERT_TRUE(p.WaitForWindow());
//   ASSERT_TRUE(p.Capture());              // the mouse now belongs to the program
//   p.Key("F4"); p.MoveBy(10, 0); p.Click();
//   auto shot = p.WaitForScreen([&](const e2e::Screenshot& s) {
//     return p.ScreenPixel(s, 500, 300) == e2e::PaletteColor(14); });
//   p.Key("Escape");
//   EXPECT_EQ(p.WaitForExit(), 0);
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using Duration = std::chrono::milliseconds;
inline constexpr Duration kDefaultTimeout{10000};

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};
// How a colour index of the default palette looks in a screenshot.
Color PaletteColor(std::uint8_t index);
std::string Describe(Color c);  // "(r,g,b)", for failure messages

// Whether the programs run on the private weston of with_weston.sh; its output scale.
bool OnWeston();
int WestonScale();
// The colour of the compositor's background, around the windows.
Color WestonBackground();
// Whether libdecor would find a plugin to draw window frames with (in LIBDECOR_PLUGIN_DIR when
// it is set, else beside the system's libdecor), as SDL's Wayland windows use it.
bool DecorationPluginInstalled();

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;  // on the X screen
  bool operator==(const WindowGeometry&) const = default;
};

// One surface the compositor shows, as its scene graph lists it: the client's process, the
// surface's role ("xdg_toplevel" for a window, "wl_subsurface" for a part of its frame) and where
// it lies on the X screen, in pixels.
struct CompositorView {
  pid_t pid = 0;
  std::string role;
  WindowGeometry box;
  bool operator==(const CompositorView&) const = default;
};

// The whole X screen at one moment.
class Screenshot {
 public:
  // `import -window root`; nullopt when it fails.
  static std::optional<Screenshot> Take();
  int width() const { return width_; }
  int height() const { return height_; }
  // A pixel of the X screen; black outside it.
  Color At(int x, int y) const;
  bool Save(const std::string& path) const;  // as PNG, for a person to look at
  // On weston: the surfaces shown in it, from the compositor's scene graph read just before
  // and just after, with nothing changed or waiting to be drawn between; nullopt when that
  // could not be had (elsewhere always).
  const std::optional<std::vector<CompositorView>>& views() const { return views_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> rgb_;
  std::optional<std::vector<CompositorView>> views_;

  static std::optional<Screenshot> ImportScreen();
};

// Where an emulated screen pixel shows in a window of this size: the screen is shown at the
// largest whole scale that fits, else shrunk to fit keeping its shape, centred in black.
struct ScreenPlacement {
  double left = 0, top = 0, scale = 1;  // in window pixels
};
ScreenPlacement PlaceScreen(int windowWidth, int windowHeight);

// The result of one helper command.
struct CommandResult {
  int status = -1;  // exit status; -1 when it could not run or timed out
  std::string out;  // its stdout
};
CommandResult RunCommand(const std::vector<std::string>& argv, Duration timeout = kDefaultTimeout);

// Whether some client holds the pointer (as a window that captures the mouse does): a grab of
// our own is then refused. Empty when the X server cannot be reached.
std::optional<bool> PointerGrabbedElsewhere();

// The peak resident memory of a running process (VmHWM), in KB; empty when it cannot be read.
std::optional<long> PeakMemoryKb(pid_t pid);

// Polls `condition` until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, Duration timeout = kDefaultTimeout);

class WindowedProgram {
 public:
  struct Options {
    std::string path;
    std::vector<std::string> args;
    std::string workingDirectory;  // empty: the test's own
    std::string title;             // the window title to look for
    // Set for the program; an empty value removes the variable (e.g. {"DISPLAY", ""}).
    std::vector<std::pair<std::string, std::string>> environment;
    // The program's stdout is a pipe nobody reads from any more (as in `program | true`);
    // Output() then stays empty.
    bool stdoutClosed = false;
  };

  // Starts the program at once.
  explicit WindowedProgram(Options options);
  // Ends the program if it still runs.
  ~WindowedProgram();
  WindowedProgram(const WindowedProgram&) = delete;
  WindowedProgram& operator=(const WindowedProgram&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();

  // What the program wrote so far.
  std::string Output();
  std::string Errors();
  std::vector<std::string> OutputLines();
  // Until some line of the output equals `line` (counting from the start of the run).
  bool WaitForLine(std::string_view line, Duration timeout = kDefaultTimeout);
  // Until the output has at least `count` lines.
  bool WaitForLineCount(std::size_t count, Duration timeout = kDefaultTimeout);

  // Until the window exists and is mapped; then remembers it.
  bool WaitForWindow(Duration timeout = kDefaultTimeout);
  unsigned long window() const { return window_; }
  std::optional<WindowGeometry> Geometry();
  // The window's geometry as `shot` shows it (on weston, where the X server knows no window of
  // the program's, its surface without any frame; elsewhere the same as Geometry()).
  std::optional<WindowGeometry> GeometryIn(const Screenshot& shot);
  // On weston: the box around the frame drawn with the window in `shot` (the program's other
  // surfaces: a title bar, a shadow), or nullopt when it has none.
  std::optional<WindowGeometry> FrameIn(const Screenshot& shot);

  // Gives the window the keyboard focus.
  bool Focus();
  // Focus, hand the mouse back to the desktop (Ctrl+F10), put the pointer over the window and
  // click into it: the click captures the mouse and the program does not see it. Returns once
  // the program has taken the mouse (on X11: holds the pointer grab).
  bool Capture();

  // xdotool key names, e.g. "Return", "F10", "ctrl+F10", "a"; several separated by spaces.
  bool Key(std::string_view keys);
  bool Type(std::string_view text);  // one key per character
  bool MoveBy(int dx, int dy);       // relative pointer motion in X screen pixels
  bool Press(int button = 1);        // 1 left, 3 right (xdotool numbering)
  bool Release(int button = 1);
  bool Click(int button = 1);
  bool Resize(int width, int height);
  // Asks the window to close, as a window manager's close button does.
  bool CloseWindow();

  // The colour an emulated screen pixel shows in `shot`.
  std::optional<Color> ScreenPixel(const Screenshot& shot, int x, int y);
  // Whether it shows palette colour `index`; what it shows, for failure messages.
  bool Shows(const Screenshot& shot, int x, int y, std::uint8_t index);
  std::string Seen(const Screenshot& shot, int x, int y);
  // Where the emulated screen stands in the window now. ScreenPixel asks the X server each time;
  // for many pixels of one screenshot, ask once and read them through this.
  struct ScreenMap {
    WindowGeometry window;
    ScreenPlacement place;
    Color At(const Screenshot& shot, int x, int y) const;
  };
  std::optional<ScreenMap> Map();
  std::optional<ScreenMap> MapIn(const Screenshot& shot);
  // Screenshots until `condition` holds for one; that one, or nullopt at the timeout.
  std::optional<Screenshot> WaitForScreen(const std::function<bool(const Screenshot&)>& condition,
                                          Duration timeout = kDefaultTimeout);

  // The exit code (128 + signal when a signal ended it), or nullopt if it still runs.
  std::optional<int> WaitForExit(Duration timeout = kDefaultTimeout);

 private:
  void Drain();
  bool Xdotool(std::vector<std::string> args);
  bool WaitForPointerGrab();
  std::optional<WindowGeometry> ToplevelIn(const std::vector<CompositorView>& views) const;

  Options options_;
  pid_t pid_ = -1;
  int outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
  std::optional<int> exitCode_;
  unsigned long window_ = 0;  // on weston: the compositor's X window
};

}  // namespace e2e
