#pragma once
// Where a DOS name given without a base directory is looked up and created: the working
// directory of the program that runs now. The emulated PC binds its machine's for the length of
// a run; a tool that runs no machine passes a base directory to the calls instead, or binds one
// here.
#include <filesystem>

#include "dos/source_location.h"

namespace pc {

// Binds `dir` (read at each lookup, so later changes to it count) until the scope ends; the
// directory bound before is then bound again.
class WorkingDirectoryScope {
 public:
  explicit WorkingDirectoryScope(const std::filesystem::path& dir);
  ~WorkingDirectoryScope();
  WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
  WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;

 private:
  const std::filesystem::path* previous_;
};

// The bound directory. With none bound the call throws std::logic_error naming `caller`, the
// file function that needed it.
const std::filesystem::path& WorkingDirectory(SourceLocation caller = SourceLocation::current());

}  // namespace pc
