#pragma once
// A fresh directory per test to run zedconv in, with helpers to make pictures and PNGs there
// and to look at what the conversion left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "picture_file.h"
#include "zedconv.h"

namespace testing_support {

struct ConvRun {
  int code;
  std::string out;
  std::string err;
};

class ConvDirTest : public ::testing::Test {
 protected:
  ConvDirTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zedconv-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch directory";
    dir = pattern;
  }
  ~ConvDirTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  ConvRun Conv(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int code = zed::RunZedconv(args, dir, out, err);
    return {code, out.str(), err.str()};
  }

  void Put(const std::string& rel, std::string_view bytes) {
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  void Put(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    Put(rel, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(dir / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::uint8_t> GetBytes(const std::string& rel) const {
    const std::string s = Get(rel);
    return {s.begin(), s.end()};
  }
  std::set<std::string> List() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      names.insert(e.path().filename().string());
    return names;
  }

  std::filesystem::path dir;
};

// A picture file as the editor writes it, spelt out byte by byte: cells row by row.
inline std::string PictureBytes(int width, int height, const std::vector<std::uint8_t>& cells) {
  std::string s(zed::PictureFileHeader);
  s += "\r\n" + std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n";
  s.append(cells.begin(), cells.end());
  return s;
}

// Cells 0, 1, 2, ... 255, 0, 1, ...: every colour once a picture has 256 cells or more.
inline std::vector<std::uint8_t> EveryColour(int width, int height) {
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return cells;
}

}  // namespace testing_support
