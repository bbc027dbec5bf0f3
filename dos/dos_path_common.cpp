// What DOS names mean the same on every system: the working directory as the base, and a
// name's last component. How a name is looked up is each system's own (dos_path.cpp,
// dos_path_windows.cpp).
#include "dos/dos_path.h"

#include "dos/working_directory.h"

namespace pc {

std::filesystem::path ResolveDosPath(std::string_view name) {
  return ResolveDosPath(WorkingDirectory(), name);
}

std::string_view DosFileOwnName(std::string_view name) {
  const std::size_t cut = name.find_last_of("\\/");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace pc
