#pragma once
// After a file was written: whether the storage underneath keeps it. A desktop's always does;
// a browser's may refuse. The emulated PC binds its host's answer for the length of a run; with
// none bound, files are kept.
#include <functional>

namespace pc {

class FilesKeptScope {
 public:
  explicit FilesKeptScope(std::function<bool()> keeps);
  ~FilesKeptScope();
  FilesKeptScope(const FilesKeptScope&) = delete;
  FilesKeptScope& operator=(const FilesKeptScope&) = delete;

  bool Keeps() const { return keeps_(); }

 private:
  std::function<bool()> keeps_;
  const FilesKeptScope* previous_;
};

// Asks the bound storage (a request to it, which may take a while); true with none bound.
bool StorageKeepsFiles();

}  // namespace pc
