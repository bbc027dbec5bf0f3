// Both programs in one module for the page (web/zed_page.js starts them).
#include <emscripten.h>

#include "editor/startup.h"
#include "viewer/startup.h"
#include "web_main.h"

namespace {

constexpr const char* kFolder = "/zed";  // the page keeps it in IndexedDB

}  // namespace

extern "C" {

// Runs program 0 (ZEDcells) or 1 (ZEDshow) on the picture named by `argument` (UTF-8; empty:
// none) until it ends; returns its exit code.
EMSCRIPTEN_KEEPALIVE int zed_web_run(int program, const char* argument) {
  switch (program) {
    case 0:
      return pc::RunWithWebHost("ZEDcells", argument, kFolder, zed::ZEDcellsMain);
    case 1:
      return pc::RunWithWebHost("ZEDshow", argument, kFolder, zedshow::ZEDshowMain);
    default:
      return -1;
  }
}

EMSCRIPTEN_KEEPALIVE void zed_web_close() { pc::CloseWebProgram(); }

// The screen's size on an area of w x h device pixels, as width * 65536 + height.
EMSCRIPTEN_KEEPALIVE int zed_web_fit(int w, int h) { return pc::FittedScreenSize(w, h); }

}  // extern "C"
