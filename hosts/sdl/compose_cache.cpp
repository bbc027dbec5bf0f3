#include "hosts/sdl/compose_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pc {
namespace {

// A real folder (not a link) of `uid` that nobody else may write into.
bool OwnFolder(const std::string& path, uid_t uid) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 022) == 0;
}

bool MadeOwnFolder(const std::string& path, uid_t uid) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return OwnFolder(path, uid);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string ComposeCacheFolder(const ComposeCacheSetting& s) {
  if (!s.display || !*s.display || s.composeCache || s.euid == 0 || s.uid != s.euid) return {};
  if (!s.home || s.home[0] != '/') return {};
  const std::string home = s.home;
  if (Exists(home + "/.compose-cache")) return {};
  std::string base;
  if (s.cacheHome && s.cacheHome[0] == '/') {
    base = s.cacheHome;
  } else {
    if (!OwnFolder(home, s.euid)) return {};
    base = home + "/.cache";
  }
  // The cache folder itself may be made here, as XDG allows; every folder below it must be ours.
  if (!MadeOwnFolder(base, s.euid)) return {};
  const std::string ours = base + "/zedcells";
  const std::string folder = ours + "/compose";
  if (!MadeOwnFolder(ours, s.euid) || !MadeOwnFolder(folder, s.euid)) return {};
  return folder;
}

void KeepComposeTableParsed() {
  ComposeCacheSetting s;
  s.display = std::getenv("DISPLAY");
  s.composeCache = std::getenv("XCOMPOSECACHE");
  s.home = std::getenv("HOME");
  s.cacheHome = std::getenv("XDG_CACHE_HOME");
  s.uid = getuid();
  s.euid = geteuid();
  const std::string folder = ComposeCacheFolder(s);
  if (!folder.empty()) setenv("XCOMPOSECACHE", folder.c_str(), 0);
}

}  // namespace pc
