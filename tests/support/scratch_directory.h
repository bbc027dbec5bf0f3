#pragma once
// A fresh directory below the system's temporary directory, removed with everything in it when
// the object goes, with small helpers to put files there and look at what was left behind.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testing_support {

class ScratchDirectory {
 public:
  // `prefix` starts the directory's name, so that what a crashed test left can be told apart.
  explicit ScratchDirectory(std::string_view prefix = "zed") : dir(Make(prefix)) {}
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // `rel` is a UTF-8 path below the directory; its directories are made as needed.
  void Put(const std::string& rel, std::string_view bytes) const {
    const auto path = dir / Utf8(rel);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Put(const std::string& rel, const std::vector<std::uint8_t>& bytes) const {
    Put(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(dir / Utf8(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::uint8_t> GetBytes(const std::string& rel) const {
    const std::string s = Get(rel);
    return {s.begin(), s.end()};
  }
  bool Has(const std::string& rel) const { return std::filesystem::exists(dir / Utf8(rel)); }
  // The names in a directory below this one ("" for itself).
  std::set<std::string> List(const std::string& rel = "") const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / Utf8(rel))) {
      const std::u8string name = e.path().filename().u8string();
      names.insert(std::string(name.begin(), name.end()));
    }
    return names;
  }

  const std::filesystem::path dir;

  // A path of UTF-8 text on every system (a narrow string is the ANSI code page's on Windows).
  static std::filesystem::path Utf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  }

 private:
  // Throws rather than going on with no directory: the helpers would then write below "/".
  static std::filesystem::path Make(std::string_view prefix) {
#ifdef _WIN32
    // No mkdtemp: a name of the clock's and the address space's bits, taken only if it is new.
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         reinterpret_cast<std::uintptr_t>(&seed);
    for (int i = 0; i < 100; ++i) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      const std::filesystem::path dir = temp / (std::string(prefix) + "-" + std::to_string(seed % 1000000007u));
      std::error_code ec;
      if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    throw std::runtime_error("no scratch directory in " + temp.string());
#else
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory for " + pattern);
    return pattern;
#endif
  }
};

}  // namespace testing_support
