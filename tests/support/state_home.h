#pragma once
// XDG_STATE_HOME, where the editor keeps its recovered pictures, set for a test and put back
// afterwards.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class StateHome {
 public:
  explicit StateHome(const std::filesystem::path& dir) {
    if (const char* old = std::getenv("XDG_STATE_HOME")) saved_ = old;
    ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
  }
  ~StateHome() {
    if (saved_) ::setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
  }
  StateHome(const StateHome&) = delete;
  StateHome& operator=(const StateHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace testing_support
