// Where a name leads on Windows: the DOS name made a path, a reparse point at its end followed
// only as the Windows rule allows (link_rule.h), and its directory held by its path.
#include "dos/path_walk.h"

#include <cerrno>
#include <system_error>

#include "dos/dos_path.h"
#include "dos/link_rule.h"
#include "dos/windows_files.h"

namespace pc {
namespace {

PlacedEntry Place(std::filesystem::path path, WalkOptions options) {
  PlacedEntry p;
  if (options.followLast) {
    const std::optional<std::filesystem::path> followed = FollowLinksByRule(path);
    if (!followed) {
      p.failure = OpenFailure::ForeignLink;
      return p;
    }
    path = *followed;
  }
  const std::filesystem::path dir = path.has_relative_path() ? path.parent_path() : path;
  std::error_code ec;
  if (options.makeDirectories) std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    p.failure = OpenFailure::NoSuchFile;
    p.error = ENOENT;
    return p;
  }
  p.dir = DirectoryHandle(dir);
  p.leaf = path.has_relative_path() ? windows::Utf8OfPath(path.filename()) : ".";
  p.path = path;
  return p;
}

}  // namespace

PlacedEntry PlaceDosName(const std::filesystem::path& base, std::string_view name,
                         WalkOptions options) {
  return Place(ResolveDosPath(base, name), options);
}

PlacedEntry PlacePath(const std::filesystem::path& path, WalkOptions options) {
  return Place(path, options);
}

}  // namespace pc
