#pragma once
// The X input method that gives dead keys and compose sequences reads the locale's compose
// table when the window system is opened: half a megabyte of text for a UTF-8 locale, about a
// fifth of the whole start. Xlib can keep that table parsed in a cache folder and map it
// instead, but only where the user already has one (~/.compose-cache) and never for root. The
// host gives it a folder of its own in the user's cache, so every start after the first maps
// the table rather than parsing it; the keys work the same either way.
#include <string>
#include <sys/types.h>

namespace pc {

// Where a start looks, and as whom: the variables as the environment has them (nullptr: unset).
struct ComposeCacheSetting {
  const char* display = nullptr;       // DISPLAY: without it no X input method is opened
  const char* composeCache = nullptr;  // XCOMPOSECACHE
  const char* home = nullptr;          // HOME
  const char* cacheHome = nullptr;     // XDG_CACHE_HOME
  uid_t uid = 0;
  uid_t euid = 0;
};

// The folder to name as XCOMPOSECACHE, made (0700) where missing: `<cache>/zedcells/compose`
// below XDG_CACHE_HOME or ~/.cache. Empty where no X display is named, where Xlib keeps or skips
// a cache by itself (the variable is set, the user has ~/.compose-cache, root, a set-user-id
// start) or where a folder on the way is not the user's alone (a link, another owner, writable
// by others).
std::string ComposeCacheFolder(const ComposeCacheSetting& s);

// Names that folder in XCOMPOSECACHE for this process, before the window system is opened.
void KeepComposeTableParsed();

}  // namespace pc
