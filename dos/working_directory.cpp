/*
 * Keeps one pointer per thread to the directory for DOS names without a base; nested scopes each
 * save the pointer they replace and put it back on destruction.
 */
#include "dos/working_directory.h"

#include <stdexcept>
#include <string>

namespace pc {
namespace {

thread_local const std::filesystem::path* bound = nullptr;

}  // namespace

WorkingDirectoryScope::WorkingDirectoryScope(const std::filesystem::path& dir) : previous_(bound) {
  // Only the address is kept, so `dir` must outlive the scope.
  bound = &dir;
}

WorkingDirectoryScope::~WorkingDirectoryScope() { bound = previous_; }

const std::filesystem::path& WorkingDirectory(SourceLocation caller) {
  if (bound == nullptr)
    throw std::logic_error(std::string(caller.function_name()) +
                           " was called outside a program run: a DOS name without a base "
                           "directory is looked up only inside pc::RunProgram");
  return *bound;
}

}  // namespace pc
