/*
 * Resolves DOS names to Linux paths, then hands them to unlink or the no-replace rename; the
 * variants taking paths skip the name lookup.
 */
#include "platform/dos/erase_rename.h"

#include <unistd.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/no_replace_rename.h"

namespace pc {

bool EraseFile(std::string_view name) {
  // unlink refuses directories, as DOS's erase does.
  return ::unlink(ResolveDosPath(name).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  // With only pic.zed present, PIC.ZED as `to` resolves to pic.zed, so the rename is refused.
  return RenameNoReplace(ResolveDosPath(from), ResolveDosPath(to));
}

bool RenamePath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return RenameNoReplace(from, to);
}

bool LinkPath(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

}  // namespace pc
