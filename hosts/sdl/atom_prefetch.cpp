#include "hosts/sdl/atom_prefetch.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <iterator>

namespace {

// What SDL 2 interns on its connection from its video start to its first window shown (all
// with only_if_exists False; the one it asks for only where it exists is left to it).
const char* kSdlAtoms[] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_NAME", "WM_LOCALE_NAME",
    "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FOCUSED",
    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_NAME", "_NET_WM_ICON_NAME",
    "_NET_WM_ICON", "_NET_WM_PING", "_NET_WM_WINDOW_OPACITY", "_NET_WM_USER_TIME", "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_BYPASS_COMPOSITOR",
    "_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA",
    "_SDL_WAKEUP", "UTF8_STRING", "STRING", "PRIMARY", "XdndAware", "XdndEnter", "XdndPosition",
    "XdndStatus", "XdndTypeList", "XdndActionCopy", "XdndDrop", "XdndFinished", "XdndSelection",
    "XKLAVIER_STATE", "EDID",
};

std::atomic<bool> armed{false};
std::atomic<int> prefetched{0};

void Prefetch(Display* d) {
  Atom atoms[std::size(kSdlAtoms)];
  const Status got = XInternAtoms(d, const_cast<char**>(kSdlAtoms), static_cast<int>(std::size(kSdlAtoms)), False, atoms);
  prefetched = got ? static_cast<int>(std::size(kSdlAtoms)) : 0;
}

}  // namespace

// The program's own XOpenDisplay stands before libX11's for every library in the process (SDL
// calls it by name); it opens the display with libX11's and, while a prefetch is armed, asks for
// SDL's atoms on the first connection opened.
extern "C" Display* XOpenDisplay(_Xconst char* name) {
  using Open = Display* (*)(_Xconst char*);
  static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  Display* d = open ? open(name) : nullptr;
  if (d && armed.exchange(false)) Prefetch(d);
  return d;
}

namespace pc {

AtomPrefetch::AtomPrefetch() {
  prefetched = 0;
  armed = true;
}

AtomPrefetch::~AtomPrefetch() { armed = false; }

std::span<const char* const> PrefetchedAtomNames() { return kSdlAtoms; }

int PrefetchedAtoms() { return prefetched; }

}  // namespace pc
