#pragma once
// The input, opened as the programs open a file and read as a stream, never whole: a picture
// file as the editor reads it (its lines and the cells it keeps, whatever the file's length), a
// PNG as its decoder asks for the bytes.
#include <algorithm>
#include <cstdint>
#include <span>

#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "png/png_reader.h"

namespace zed::conv {

// What a user is told of a name the programs will not follow, reading or writing: the editor's
// and the viewer's words.
inline constexpr const char* kForeignLinkText = pc::kForeignLinkText;

// A PNG's bytes from an input file opened for reading and at its start; the file's length when
// it was opened bounds what any chunk may claim.
class InputPng final : public pc::PngSource {
 public:
  explicit InputPng(pc::DosFile& file)
      : file_(file), size_(static_cast<std::uint64_t>(std::max<std::int64_t>(file.Length(), 0))) {}
  std::uint64_t Size() const override { return size_; }
  bool Read(std::span<std::uint8_t> out) override { return file_.ReadBytes(out) == out.size(); }

 private:
  pc::DosFile& file_;
  const std::uint64_t size_;
};

}  // namespace zed::conv
