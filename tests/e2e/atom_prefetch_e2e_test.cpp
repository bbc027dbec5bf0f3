// SDL's atoms asked for at once: on the private X server, SDL's own connection opened during a
// prefetch finds every one of them kept (asking sends no request at all), with the server's
// own values; connections opened outside one, or after the first within one, are left alone.
#include <gtest/gtest.h>

#include "hosts/sdl/atom_prefetch.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would otherwise meet its names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using pc::AtomPrefetch;
using pc::PrefetchedAtomNames;
using pc::PrefetchedAtoms;

// Whether asking `d` for every prefetched atom went without a single request to the server.
bool AllKept(Display* d) {
  const unsigned long before = NextRequest(d);
  for (const char* name : PrefetchedAtomNames()) XInternAtom(d, name, False);
  return NextRequest(d) == before;
}

TEST(AtomPrefetch, SdlsConnectionFindsEveryAtomKeptWithTheServersValues) {
  {
    const AtomPrefetch prefetch;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  EXPECT_EQ(PrefetchedAtoms(), static_cast<int>(PrefetchedAtomNames().size()));
  SDL_Window* window = SDL_CreateWindow("atoms", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  Display* sdls = info.info.x11.display;
  EXPECT_TRUE(AllKept(sdls));

  // The same atoms as a connection of its own is told, one request each.
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  for (const char* name : PrefetchedAtomNames()) {
    EXPECT_EQ(XInternAtom(sdls, name, False), XInternAtom(own, name, True)) << name;
  }
  XCloseDisplay(own);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(AtomPrefetch, OnlyTheFirstConnectionOpenedDuringOneIsAsked) {
  Display* outside = XOpenDisplay(nullptr);
  ASSERT_NE(outside, nullptr);
  EXPECT_FALSE(AllKept(outside)) << "a connection opened outside a prefetch was asked for SDL's atoms";
  XCloseDisplay(outside);

  Display* first = nullptr;
  Display* second = nullptr;
  {
    const AtomPrefetch prefetch;
    EXPECT_EQ(PrefetchedAtoms(), 0);
    first = XOpenDisplay(nullptr);
    second = XOpenDisplay(nullptr);
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(PrefetchedAtoms(), static_cast<int>(PrefetchedAtomNames().size()));
  EXPECT_TRUE(AllKept(first));
  EXPECT_FALSE(AllKept(second));
  XCloseDisplay(first);
  XCloseDisplay(second);
}

}  // namespace
