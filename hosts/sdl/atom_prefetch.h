#pragma once
// SDL's X11 video start and its first window ask the X server for some forty atoms one at a
// time, each a round trip the start waits for: a third of all the requests before the first
// frame, and on a busy server (a compositor, a screen being recorded) or a remote display each
// of them costs as much as a whole frame's pixels. Xlib keeps every atom it has been told on a
// connection, so the host asks for all of them at once, in one round trip, as soon as SDL has
// opened its connection; SDL then finds each one kept. Should SDL ask for others, they cost
// what they did; should it no longer ask for some, they are atoms every X desktop has.

#include <span>

namespace pc {

// While one lives, the first X display opened in the process is asked for SDL's atoms at once.
// Around SDL's video start only: connections opened later (a sound server looking for its
// address on the display, say) are left alone.
class AtomPrefetch {
 public:
  AtomPrefetch();
  ~AtomPrefetch();
  AtomPrefetch(const AtomPrefetch&) = delete;
  AtomPrefetch& operator=(const AtomPrefetch&) = delete;
};

// The atoms asked for, and how many the last prefetch got (0: none made since the last one
// was armed); for the tests.
std::span<const char* const> PrefetchedAtomNames();
int PrefetchedAtoms();

}  // namespace pc
