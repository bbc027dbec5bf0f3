// Both programs in one module for the page (web/zed_page.js starts them).
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/startup.h"
#include "hosts/web/web_main.h"
#include "viewer/startup.h"

namespace {

constexpr const char* kFolder = "/zed";  // the page keeps it in IndexedDB
// The editor keeps its recovered pictures below $XDG_STATE_HOME; the page keeps this folder in
// a store of its own.
constexpr const char* kStateFolder = "/state";

// The page hands the command line over as one text, the arguments separated by line feeds (no
// name in the page's folders holds one).
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view one = text.substr(0, end);
    if (!one.empty()) arguments.emplace_back(one);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return arguments;
}

}  // namespace

extern "C" {

// Runs program 0 (ZEDcells) or 1 (ZEDshow) with `arguments` (UTF-8, separated by line feeds;
// empty: none) until it ends; returns its exit code.
EMSCRIPTEN_KEEPALIVE int zed_web_run(int program, const char* arguments) {
  ::setenv("XDG_STATE_HOME", kStateFolder, 1);
  const std::vector<std::string> args = SplitArguments(arguments);
  switch (program) {
    case 0:
      return pc::RunWithWebHost("ZEDcells", args, kFolder, zed::editor::ZEDcellsMain);
    case 1:
      return pc::RunWithWebHost("ZEDshow", args, kFolder, zed::viewer::ZEDshowMain);
    default:
      return -1;
  }
}

EMSCRIPTEN_KEEPALIVE void zed_web_close() { pc::CloseWebProgram(); }

// A finger or pen (or the pointing mouse) at screen pixel x, y with these buttons held.
EMSCRIPTEN_KEEPALIVE void zed_web_pointer(int x, int y, int buttons) {
  pc::WebPointerAt(x, y, buttons);
}

EMSCRIPTEN_KEEPALIVE void zed_web_direct_pointing(int on) { pc::WebDirectPointing(on != 0); }

// The page put a file at `path` (UTF-8) for the running program (Open…, a drop, a share).
EMSCRIPTEN_KEEPALIVE void zed_web_hand_file(const char* path) { pc::WebHandFile(path); }

// The canvas's place is w x h device pixels: below the screen's size its pixels are that many.
EMSCRIPTEN_KEEPALIVE void zed_web_canvas_size(int w, int h) { pc::WebCanvasSize(w, h); }

// The screen's size on an area of w x h device pixels, as width * 65536 + height.
EMSCRIPTEN_KEEPALIVE int zed_web_fit(int w, int h) { return pc::FittedScreenSize(w, h); }

}  // extern "C"
