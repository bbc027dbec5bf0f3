/*
 * Keeps a per-thread chain of scopes in which the innermost answers; scopes must end in reverse
 * order, on their own thread.
 */
#include "dos/files_kept.h"

#include <utility>

namespace pc {
namespace {

thread_local const FilesKeptScope* bound = nullptr;

}  // namespace

FilesKeptScope::FilesKeptScope(std::function<bool()> keeps)
    : keeps_(std::move(keeps)), previous_(bound) {
  bound = this;
}

FilesKeptScope::~FilesKeptScope() { bound = previous_; }

bool StorageKeepsFiles() { return bound == nullptr || bound->Keeps(); }

}  // namespace pc
