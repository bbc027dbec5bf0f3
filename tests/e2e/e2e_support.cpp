/*
 * Runs a built program as a child process and drives and watches its real window through helper
 * commands (xdotool, import, weston-debug) and Xlib. The constructor starts the process with its
 * output on pipes; WaitForWindow has to find the window before Focus, Geometry on X11, or the
 * other calls that use window_. Screenshots are taken of the whole root window, and a ScreenMap
 * turns a position on the program's 1024 by 768 screen into a pixel of one. Most waiting goes
 * through WaitUntil, which polls a condition up to a deadline. Under weston, window positions come
 * from the compositor's scene graph rather than from the X server, and a screenshot carries the
 * scene that was read with it.
 */
#include "tests/e2e/e2e_support.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "palette/palette.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The size of the screen the program draws; PlaceScreen scales it into whatever size the window
// has.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The time a polling program needs to see an event and act on it.
constexpr Duration kSettle{250};

// The pointers refer to the strings of args, so args has to outlive the result and stay unchanged.
// The closing null is what the exec calls take as the end of the list.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> v;
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

// Appends what can be read without waiting; false once the writer has closed it.
bool ReadAvailable(int fd, std::string& into) {
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    // A read of 0 bytes means every write end is closed, while an empty pipe that is still open
    // fails with EAGAIN. That difference lets callers stop polling a finished pipe without giving
    // up on a quiet one.
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  }
}

int ExitCodeOf(int status) {
  // A signal's number is put above 128, as shells do: a process ended by SIGKILL (9) gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The process ID keeps test programs running side by side apart, and the counter keeps one
// program's successive files apart.
std::string TempPath(const char* stem) {
  static int counter = 0;
  return "/tmp/" + std::string(stem) + "-" + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + ".png";
}

}  // namespace

// The variable being set is enough, whatever its value; WestonScale reads the number.
bool OnWeston() { return std::getenv("ZED_E2E_WESTON_SCALE") != nullptr; }

int WestonScale() {
  const char* scale = std::getenv("ZED_E2E_WESTON_SCALE");
  // Text that is no number makes atoi return 0, which is raised to 1, so callers can multiply by
  // the result.
  return scale ? std::max(1, std::atoi(scale)) : 1;
}

// The compositor's background (with_weston.sh sets it): whatever is not, is a window or its frame.
Color WestonBackground() {
  const char* hex = std::getenv("ZED_E2E_WESTON_BACKGROUND");
  // Read as RRGGBB in hexadecimal: 336699 gives red 0x33, green 0x66 and blue 0x99. Unset, the
  // colour is black.
  const unsigned long v = hex ? std::strtoul(hex, nullptr, 16) : 0;
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

namespace {

bool HoldsAPlugin(const std::filesystem::path& dir) {
  // With an error code given, a directory that is missing or unreadable yields an empty listing
  // instead of an exception, and the answer is false.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    if (entry.path().extension() == ".so") return true;
  }
  return false;
}

}  // namespace

bool DecorationPluginInstalled() {
  // When set, this directory alone decides; the library's own place is not looked at.
  if (const char* dir = std::getenv("LIBDECOR_PLUGIN_DIR")) return HoldsAPlugin(dir);
  // libdecor looks beside itself, where it was installed.
  void* lib = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!lib) return false;
  link_map* map = nullptr;
  const bool found = dlinfo(lib, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name;
  // The path is copied out before dlclose, because l_name belongs to the loaded library's entry
  // and may go with it.
  const std::filesystem::path beside =
      found ? std::filesystem::path(map->l_name).parent_path() / "libdecor/plugins-1" : "";
  dlclose(lib);
  return found && HoldsAPlugin(beside);
}

Color PaletteColor(std::uint8_t index) {
  const pc::Rgb c = pc::DefaultPalette()[index];
  return {c.r, c.g, c.b};
}

std::string Describe(Color c) {
  // Appending to a named string (rather than "(" + ...) keeps GCC 12's -Wrestrict quiet.
  std::string text = "(";
  text.append(std::to_string(c.r)).append(",").append(std::to_string(c.g)).append(",");
  return text.append(std::to_string(c.b)).append(")");
}

// --- screenshots ------------------------------------------------------------------------

namespace {

// What the compositor shows, from weston's scene graph (`weston-debug scene-graph`, which
// with_weston.sh's `weston --debug` serves).
struct CompositorScene {
  bool repainting = false;  // the output has a repaint on its way: not all of it is shown yet
  // In the order weston-debug lists them. Their boxes are in compositor units while the text is
  // being read and in screen pixels once ReadCompositorScene returns.
  std::vector<CompositorView> views;
};

// Strips leading blanks only. The result points into the caller's text and is valid no longer than
// that is.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// "position: (x0, y0) -> (x1, y1)", in compositor units.
std::optional<WindowGeometry> PositionOf(std::string_view text) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string line(text);
  if (std::sscanf(line.c_str(), "position: (%d, %d) -> (%d, %d)", &x0, &y0, &x1, &y1) != 4) {
    return std::nullopt;
  }
  // The second corner becomes a size: (10, 20) -> (110, 70) is a box at 10, 20 that is 100 wide
  // and 50 high.
  return WindowGeometry{x0, y0, x1 - x0, y1 - y0};
}

// "View 0 (role xdg_toplevel, PID 10788, surface ID 29, ...):"
CompositorView ViewOf(std::string_view text) {
  CompositorView view;
  if (const auto role = text.find("(role "); role != std::string_view::npos) {
    const auto start = role + 6;
    // The role ends at the next comma; with none, the count is past the end and substr takes all
    // that is left.
    view.role = std::string(text.substr(start, text.find(',', start) - start));
  }
  if (const auto pid = text.find("PID "); pid != std::string_view::npos) {
    // atoi stops at the comma after the digits, so the rest of the line does no harm.
    view.pid = static_cast<pid_t>(std::atoi(std::string(text.substr(pid + 4)).c_str()));
  }
  return view;
}

// Goes through the scene graph line by line, remembering which output or view the last heading
// opened, since a position or scale line does not say what it belongs to. Gives nothing when the
// command fails or lists no output.
std::optional<CompositorScene> ReadCompositorScene() {
  const CommandResult r = RunCommand({"weston-debug", "scene-graph"});
  if (r.status != 0 || r.out.find("Output ") == std::string::npos) {
    // Callers poll, so the message is printed once per test program rather than at every try.
    static bool said = false;
    if (!said) std::fprintf(stderr, "e2e: weston-debug gave no scene graph (weston --debug?)\n");
    said = true;
    return std::nullopt;
  }
  CompositorScene scene;
  // The first output stands at the X screen's top left; its scale turns units into pixels.
  WindowGeometry output;
  int scale = 1, outputs = 0;
  bool inOutput = false;
  CompositorView* view = nullptr;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trimmed(line);
    if (text.starts_with("Output ")) {
      // True for the first output alone; a later one clears it, so its position and scale are not
      // taken.
      inOutput = ++outputs == 1;
    } else if (text.starts_with("Layer ")) {
      inOutput = false;
      view = nullptr;
    } else if (text.starts_with("View ")) {
      // The pointer is into a vector that may move its elements as it grows. It stays good because
      // each new view replaces it before it is used again.
      view = &scene.views.emplace_back(ViewOf(text));
    } else if (text.starts_with("position: ")) {
      const auto box = PositionOf(text);
      if (box && view) view->box = *box;
      if (box && inOutput) output = *box;
    } else if (inOutput && text.starts_with("scale: ")) {
      scale = std::max(1, std::atoi(std::string(text.substr(7)).c_str()));
    } else if (text.starts_with("repaint status: ") && text != "repaint status: no repaint") {
      scene.repainting = true;
    }
  }
  // Done after the reading, when the output's position and scale are known. With the output at 0,
  // 0 and scale 2, a box at 10, 20 of 100 by 50 becomes one at 20, 40 of 200 by 100.
  for (CompositorView& v : scene.views) {
    v.box = {(v.box.x - output.x) * scale, (v.box.y - output.y) * scale, v.box.width * scale,
             v.box.height * scale};
  }
  return scene;
}

}  // namespace

// On weston, pairs the picture with the window positions that held while it was taken, so that
// GeometryIn and FrameIn can't mix a new position with an old picture.
std::optional<Screenshot> Screenshot::Take() {
  if (!OnWeston()) return ImportScreen();
  // The scene read just before the picture, with nothing left to draw, and read again unchanged
  // just after it, is the one the picture shows.
  for (int attempt = 0; attempt < 50; ++attempt) {
    const auto before = ReadCompositorScene();
    // Without a scene graph the picture is still returned, but with no views: the calls that need
    // a position in it then find none.
    if (!before) return ImportScreen();
    if (before->repainting) {
      std::this_thread::sleep_for(Duration{5});
      continue;
    }
    auto shot = ImportScreen();
    if (!shot) return shot;
    const auto after = ReadCompositorScene();
    if (after && after->views == before->views) {
      shot->views_ = before->views;
      return shot;
    }
  }
  // The scene never held still in 50 tries. The picture goes out without views, so on weston a
  // check that maps into it fails and WaitForScreen takes another.
  return ImportScreen();
}

// Has ImageMagick's import write the root window to a temporary PNG and reads that back as packed
// RGB. The file is removed whether or not the reading worked.
std::optional<Screenshot> Screenshot::ImportScreen() {
  const std::string path = TempPath("e2e-shot");
  const CommandResult r = RunCommand({"import", "-window", "root", "png:" + path});
  std::optional<Screenshot> shot;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (r.status == 0 && png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_RGB;
    Screenshot s;
    s.width_ = static_cast<int>(image.width);
    s.height_ = static_cast<int>(image.height);
    s.rgb_.resize(PNG_IMAGE_SIZE(image));
    // Only a completely decoded picture is handed out; a damaged file leaves the result empty.
    if (png_image_finish_read(&image, nullptr, s.rgb_.data(), 0, nullptr)) shot = std::move(s);
  }
  png_image_free(&image);
  std::remove(path.c_str());
  return shot;
}

Color Screenshot::At(int x, int y) const {
  // Windows can reach past the screen's edge, so positions outside the picture give a default
  // Color instead of reading outside the buffer.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Three bytes a pixel, rows without padding: in a picture 1200 wide, the pixel at 2, 1 starts at
  // (1200 + 2) * 3 = 3606.
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
  return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

bool Screenshot::Save(const std::string& path) const {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb_.data(), 0, nullptr) != 0;
}

ScreenPlacement PlaceScreen(int windowWidth, int windowHeight) {
  ScreenPlacement p;
  // Integer division gives the largest whole factor that fits both ways, and 0 when the window is
  // smaller than the screen in either direction. A 1200 by 900 window gives 1, with margins of 88
  // and 66.
  const int whole = std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight);
  if (whole >= 1) {
    p.scale = whole;
  } else {
    // A smaller window gets a fractional scale from its tighter side: 1000 by 768 gives 0.9765625,
    // a picture 1000 by 750 with 9 rows above it.
    p.scale = std::min(static_cast<double>(windowWidth) / kScreenWidth,
                       static_cast<double>(windowHeight) / kScreenHeight);
  }
  p.left = std::floor((windowWidth - kScreenWidth * p.scale) / 2);
  p.top = std::floor((windowHeight - kScreenHeight * p.scale) / 2);
  return p;
}

// --- helper commands ----------------------------------------------------------------------

CommandResult RunCommand(const std::vector<std::string>& argv, Duration timeout) {
  // Collects the command's standard output only; its standard error goes where the test's own
  // goes. Reading and waiting alternate in one loop, because a command that fills the pipe would
  // block and never exit if it were read only afterwards.
  CommandResult result;
  int pipeFds[2];
  // Close-on-exec keeps these descriptors out of the commands and programs started later. A stray
  // copy of the write end would keep the pipe from ever reporting its end.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return result;
  }
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    std::vector<char*> args = Argv(argv);
    execvp(args[0], args.data());
    // _exit rather than exit, so the child does not flush stdio buffers it copied from the test or
    // run its exit handlers. 127 is the shell's code for a command that was not found.
    _exit(127);
  }
  close(pipeFds[1]);
  fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
  const auto deadline = Clock::now() + timeout;
  bool open = true;
  int status = 0;
  for (;;) {
    if (open) open = ReadAvailable(pipeFds[0], result.out);
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      // The command may have written between the read above and its exit, so the pipe is emptied
      // once more.
      ReadAvailable(pipeFds[0], result.out);
      result.status = ExitCodeOf(status);
      break;
    }
    if (Clock::now() >= deadline) {
      // On a timeout the output so far is kept, and status stays as the result was constructed.
      // The waitpid reaps the killed child so that no zombie is left.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    // Wakes early when output arrives. Once the pipe is closed it is not watched, and the call is
    // just a 5 ms pause before the next waitpid.
    poll(&p, open ? 1 : 0, 5);
  }
  close(pipeFds[0]);
  return result;
}

std::optional<long> PeakMemoryKb(pid_t pid) {
  // VmHWM is the peak of the resident set, in kB. There is none to read once the process has
  // ended, so ask while it runs.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return std::nullopt;
}

bool WaitUntil(const std::function<bool()>& condition, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the clock, so the condition is tried at least once even with a timeout of
    // zero. A slow condition can carry the wait past its deadline, as it is not interrupted.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// --- the program --------------------------------------------------------------------------

WindowedProgram::WindowedProgram(Options options) : options_(std::move(options)) {
  // Two pipes keep output and errors apart. If a pipe or the fork fails, the constructor just
  // returns, and the failure shows later as a program that is not Running.
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  std::vector<std::string> argv{options_.path};
  argv.insert(argv.end(), options_.args.begin(), options_.args.end());
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    if (options_.stdoutClosed) {
      // A pipe whose read end is already closed: the program's first write to it raises SIGPIPE,
      // as when the reader of a shell pipeline has gone.
      int gone[2];
      if (pipe(gone) != 0) _exit(125);
      close(gone[0]);
      dup2(gone[1], STDOUT_FILENO);
      close(gone[1]);
      signal(SIGPIPE, SIG_DFL);  // as a shell leaves it, whatever the test runner does
    }
    for (const auto& [name, value] : options_.environment) {
      // An empty value removes the variable, so a test can hide one it inherited but cannot set
      // one to empty.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    // The directory changes before execv, so a relative path to the program would be looked up
    // from the new directory. The exit codes 125, 126 and 127 tell which step failed.
    if (!options_.workingDirectory.empty() && chdir(options_.workingDirectory.c_str()) != 0) {
      _exit(126);
    }
    std::vector<char*> args = Argv(argv);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the pipes would never report their end after the
  // program exits.
  close(out[1]);
  close(err[1]);
  if (pid_ < 0) {
    close(out[0]);
    close(err[0]);
    return;
  }
  outFd_ = out[0];
  errFd_ = err[0];
  fcntl(outFd_, F_SETFL, O_NONBLOCK);
  fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

WindowedProgram::~WindowedProgram() {
  // Asks with SIGTERM first and gives the program two seconds to finish; SIGKILL follows only if
  // it is still there. WaitForExit also reaps it.
  if (Running()) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(Duration(2000))) {
      kill(pid_, SIGKILL);
      WaitForExit(Duration(2000));
    }
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

// Takes what has arrived without waiting, and marks a pipe that has ended with -1 so it is neither
// read nor closed again.
void WindowedProgram::Drain() {
  if (outFd_ >= 0 && !ReadAvailable(outFd_, out_)) {
    close(outFd_);
    outFd_ = -1;
  }
  if (errFd_ >= 0 && !ReadAvailable(errFd_, err_)) {
    close(errFd_);
    errFd_ = -1;
  }
}

bool WindowedProgram::Running() {
  // Once the exit code is known waitpid is not called again: the process is reaped, and its ID may
  // be given to another.
  if (pid_ <= 0 || exitCode_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    exitCode_ = ExitCodeOf(status);
    // What the program wrote just before exiting is still in the pipe and is picked up here.
    Drain();
    return false;
  }
  return true;
}

std::string WindowedProgram::Output() {
  Drain();
  return out_;
}

std::string WindowedProgram::Errors() {
  Drain();
  return err_;
}

std::vector<std::string> WindowedProgram::OutputLines() {
  Drain();
  std::vector<std::string> lines;
  std::istringstream in(out_);
  std::string line;
  // Only whole lines: a line still being written is not there yet.
  while (std::getline(in, line)) {
    // getline reaches the end of the text only when the last line lacks its newline: from
    // "ready\ndrag" just "ready" is returned.
    if (in.eof()) break;
    lines.push_back(line);
  }
  return lines;
}

bool WindowedProgram::WaitForLine(std::string_view line, Duration timeout) {
  return WaitUntil(
      [&] {
        const auto lines = OutputLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
      },
      timeout);
}

bool WindowedProgram::WaitForLineCount(std::size_t count, Duration timeout) {
  return WaitUntil([&] { return OutputLines().size() >= count; }, timeout);
}

bool WindowedProgram::WaitForWindow(Duration timeout) {
  if (OnWeston()) {
    // Here window_ is the compositor's own X window, which takes the keys; the program's window is
    // known only through the scene graph.
    const CommandResult r = RunCommand({"xdotool", "search", "--classname", "^weston"});
    window_ = r.status == 0 ? std::strtoul(r.out.c_str(), nullptr, 10) : 0;
    if (window_ == 0) return false;
    return WaitUntil(
        [&] {
          // An exited program ends the wait at once, and the Running test after it turns that into
          // false.
          if (!Running()) return true;
          const auto scene = ReadCompositorScene();
          return scene && ToplevelIn(scene->views).has_value();
        },
        timeout) &&
           Running();
  }
  // The program's name alone, or followed by the picture it works on; of several programs'
  // windows of that title (two editors) the one this process made. A window that does not say
  // whose it is counts as this one's.
  const std::vector<std::string> search = {"xdotool", "search", "--onlyvisible", "--name",
                                           "^" + options_.title + "( - .*)?$"};
  window_ = 0;
  WaitUntil(
      [&] {
        const CommandResult r = RunCommand(search);
        std::istringstream ids(r.out);
        for (unsigned long id = 0; r.status == 0 && ids >> id;) {
          const CommandResult owner = RunCommand({"xdotool", "getwindowpid", std::to_string(id)});
          if (owner.status != 0 || std::atol(owner.out.c_str()) == pid_) {
            window_ = id;
            return true;
          }
        }
        // Stops waiting when the program has exited; window_ is still 0 then, which gives false.
        return !Running();
      },
      timeout);
  return window_ != 0;
}

bool WindowedProgram::Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  return RunCommand(args).status == 0;
}

std::optional<WindowGeometry> WindowedProgram::Geometry() {
  if (OnWeston()) {
    const auto scene = ReadCompositorScene();
    if (!scene) return std::nullopt;
    return ToplevelIn(scene->views);
  }
  const CommandResult r =
      RunCommand({"xdotool", "getwindowgeometry", "--shell", std::to_string(window_)});
  if (r.status != 0) return std::nullopt;
  WindowGeometry g;
  // Counts the four keys that matter, so a reply lacking one is refused rather than returned with
  // a missing value. Other lines of the reply are passed over.
  int found = 0;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value, ++found;
    if (key == "Y") g.y = value, ++found;
    if (key == "WIDTH") g.width = value, ++found;
    if (key == "HEIGHT") g.height = value, ++found;
  }
  if (found != 4) return std::nullopt;
  return g;
}

bool WindowedProgram::Focus() {
  // On weston the compositor's window takes the keys; it gives them to the program's window,
  // the one it showed last.
  return Xdotool({"windowfocus", "--sync", std::to_string(window_)});
}

// Use this rather than Geometry when reading a picture: on weston it gives the position as it was
// when the picture was taken. On X11 it asks for the present one.
std::optional<WindowGeometry> WindowedProgram::GeometryIn(const Screenshot& shot) {
  if (!OnWeston()) return Geometry();
  if (!shot.views()) return std::nullopt;
  return ToplevelIn(*shot.views());
}

// The program's window: the one surface of its process with a window's role.
std::optional<WindowGeometry> WindowedProgram::ToplevelIn(
    const std::vector<CompositorView>& views) const {
  for (const CompositorView& v : views) {
    if (v.pid == pid_ && v.role == "xdg_toplevel") return v.box;
  }
  return std::nullopt;
}

// The smallest box around the process's surfaces other than its window, which is where its
// decorations are. Empty on X11, for a picture without views, and when there are no such surfaces.
std::optional<WindowGeometry> WindowedProgram::FrameIn(const Screenshot& shot) {
  if (!OnWeston() || !shot.views()) return std::nullopt;
  std::optional<WindowGeometry> frame;
  for (const CompositorView& v : *shot.views()) {
    if (v.pid != pid_ || v.role == "xdg_toplevel") continue;
    if (!frame) {
      frame = v.box;
      continue;
    }
    // Right and bottom are worked out before x and y move, since they depend on the old ones. A
    // frame from 10 to 110 joined with a box from 5 to 50 runs from 5 to 110, so its width is 105.
    const int right = std::max(frame->x + frame->width, v.box.x + v.box.width);
    const int bottom = std::max(frame->y + frame->height, v.box.y + v.box.height);
    frame->x = std::min(frame->x, v.box.x);
    frame->y = std::min(frame->y, v.box.y);
    frame->width = right - frame->x;
    frame->height = bottom - frame->y;
  }
  return frame;
}

// The order matters: the window needs the focus to get the key, and the pointer has to be over it
// for the click to land there.
bool WindowedProgram::Capture() {
  const auto g = Geometry();
  if (!g || !Focus() || !Key("ctrl+F10")) return false;
  if (!Xdotool({"mousemove", std::to_string(g->x + g->width / 2),
                std::to_string(g->y + g->height / 2)})) {
    return false;
  }
  if (!Click(1)) return false;
  // The program takes the mouse as it reads the click: a move sent before then would reach it as
  // a pointer still the desktop's, and be lost. Under load that can be well after the click.
  if (!OnWeston() && !WaitForPointerGrab()) return false;
  std::this_thread::sleep_for(kSettle);
  return true;
}

bool WindowedProgram::WaitForPointerGrab() {
  const auto deadline = Clock::now() + kDefaultTimeout;
  for (;;) {
    const std::optional<bool> grabbed = PointerGrabbedElsewhere();
    if (!grabbed || *grabbed) return true;  // no display of our own to ask: nothing to wait for
    if (Clock::now() >= deadline) {
      std::fprintf(stderr, "the program never took the mouse after the click into its window\n");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool WindowedProgram::Key(std::string_view keys) {
  std::vector<std::string> args{"key", "--delay", "20"};
  // Keys are separated by blanks and pressed in turn: "F4 F4" is two presses of F4, "ctrl+F10" one
  // combination.
  std::istringstream in{std::string(keys)};
  std::string k;
  while (in >> k) args.push_back(k);
  return Xdotool(args);
}

bool WindowedProgram::Type(std::string_view text) {
  return Xdotool({"type", "--delay", "20", std::string(text)});
}

bool WindowedProgram::MoveBy(int dx, int dy) {
  // The "--" ends the options, so that a negative distance is not taken for one.
  return Xdotool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
}

bool WindowedProgram::Press(int button) { return Xdotool({"mousedown", std::to_string(button)}); }
bool WindowedProgram::Release(int button) { return Xdotool({"mouseup", std::to_string(button)}); }
bool WindowedProgram::Click(int button) { return Xdotool({"click", std::to_string(button)}); }

bool WindowedProgram::Resize(int width, int height) {
  if (OnWeston()) return false;
  return Xdotool({"windowsize", "--sync", std::to_string(window_), std::to_string(width),
                  std::to_string(height)});
}

std::optional<bool> PointerGrabbedElsewhere() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::nullopt;
  // The server is asked by trying to grab the pointer: AlreadyGrabbed means another client holds
  // it. A grab that succeeds is released at once, or it would itself keep the program from taking
  // the mouse.
  const int result = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(d, CurrentTime);
  XCloseDisplay(d);
  return result == AlreadyGrabbed;
}

bool WindowedProgram::CloseWindow() {
  if (OnWeston()) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  // The message a window manager sends when the close button is pressed. It asks the program to
  // close and does not end it, so follow it with WaitForExit.
  e.xclient.type = ClientMessage;
  e.xclient.window = window_;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(d, window_, False, NoEventMask, &e);
  XSync(d, False);
  XCloseDisplay(d);
  return sent != 0;
}

Color WindowedProgram::ScreenMap::At(const Screenshot& shot, int x, int y) const {
  // Samples the middle of the enlarged pixel, away from the borders between neighbours. At scale
  // 2, x = 3 covers columns 6 and 7 and reads floor(3.5 * 2) = 7.
  const int sx = window.x + static_cast<int>(place.left + std::floor((x + 0.5) * place.scale));
  const int sy = window.y + static_cast<int>(place.top + std::floor((y + 0.5) * place.scale));
  return shot.At(sx, sy);
}

std::optional<WindowedProgram::ScreenMap> WindowedProgram::Map() {
  const auto g = Geometry();
  if (!g) return std::nullopt;
  return ScreenMap{*g, PlaceScreen(g->width, g->height)};
}

std::optional<WindowedProgram::ScreenMap> WindowedProgram::MapIn(const Screenshot& shot) {
  const auto g = GeometryIn(shot);
  if (!g) return std::nullopt;
  return ScreenMap{*g, PlaceScreen(g->width, g->height)};
}

std::optional<Color> WindowedProgram::ScreenPixel(const Screenshot& shot, int x, int y) {
  const auto map = MapIn(shot);
  if (!map) return std::nullopt;
  return map->At(shot, x, y);
}

bool WindowedProgram::Shows(const Screenshot& shot, int x, int y, std::uint8_t index) {
  const auto c = ScreenPixel(shot, x, y);
  // The colour has to match exactly. A window that can't be located counts as not showing it, so a
  // polling caller simply tries again.
  return c && *c == PaletteColor(index);
}

std::string WindowedProgram::Seen(const Screenshot& shot, int x, int y) {
  const auto c = ScreenPixel(shot, x, y);
  return c ? Describe(*c) : "nothing";
}

std::optional<Screenshot> WindowedProgram::WaitForScreen(
    const std::function<bool(const Screenshot&)>& condition, Duration timeout) {
  std::optional<Screenshot> found;
  WaitUntil(
      [&] {
        auto shot = Screenshot::Take();
        // The picture that met the condition is the one returned, so later checks look at what was
        // accepted and not at a newer screen.
        if (shot && condition(*shot)) found = std::move(shot);
        return found.has_value();
      },
      timeout);
  return found;
}

// Empty if the program is still running at the deadline; it is not stopped here.
std::optional<int> WindowedProgram::WaitForExit(Duration timeout) {
  WaitUntil([&] { return !Running(); }, timeout);
  Drain();
  return exitCode_;
}

}  // namespace e2e
