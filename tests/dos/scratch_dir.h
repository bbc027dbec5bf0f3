#pragma once
// A fresh directory per test, made the machine's working directory, with small helpers to put
// files there and look at what the code under test left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "run_helpers.h"

namespace testing_support {

class ScratchDirTest : public ::testing::Test {
 protected:
  ScratchDirTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zed-dos-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
    dir = pattern;
    rig.machine.workingDirectory() = dir;
  }
  ~ScratchDirTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // `rel` is a UTF-8 path below the scratch directory; its directories are made as needed.
  void Put(const std::string& rel, const std::string& bytes) {
    const auto path = dir / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(dir / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Has(const std::string& rel) const { return std::filesystem::exists(dir / rel); }
  // The names in a directory below the scratch directory ("" for itself).
  std::set<std::string> List(const std::string& rel = "") const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / rel))
      names.insert(e.path().filename().string());
    return names;
  }

  // Runs `body` as the program on the rig, and checks it ran to its end.
  template <typename Body>
  void Run(Body body) {
    const pc::RunResult r = rig.Run(body);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.inputExhausted) << r.error;
  }

  Rig rig;
  std::filesystem::path dir;
};

}  // namespace testing_support
