#pragma once
// Where an image's bytes come from, in order from the first: an input file or memory. Each
// knows how many bytes there are, so that no reader believes a length the file cannot hold.
#include <cstdint>
#include <span>

#include "dos/dos_file.h"
#include "png/png_reader.h"

namespace zed::conv {

class ImageSource : public pc::PngSource {
 public:
  // Moves past the next `count` bytes without reading them; false when the data ends first.
  virtual bool Skip(std::uint64_t count) = 0;
  // The bytes taken or passed so far.
  virtual std::uint64_t Position() const = 0;
  std::uint64_t Left() const { return Size() - Position(); }
};

// Bytes held elsewhere; they must outlive the source.
class MemoryImageSource final : public ImageSource {
 public:
  explicit MemoryImageSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  bool Read(std::span<std::uint8_t> out) override;
  bool Skip(std::uint64_t count) override;
  std::uint64_t Position() const override { return pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// An input file opened for reading and at its start; its length when it was opened bounds what
// any reader may take from it.
class FileImageSource final : public ImageSource {
 public:
  explicit FileImageSource(pc::DosFile& file);
  std::uint64_t Size() const override { return size_; }
  bool Read(std::span<std::uint8_t> out) override;
  bool Skip(std::uint64_t count) override;
  std::uint64_t Position() const override { return pos_; }

 private:
  pc::DosFile& file_;
  const std::uint64_t size_;
  std::uint64_t pos_ = 0;
};

}  // namespace zed::conv
