#pragma once
// The picture format's byte streams over a DOS file of the emulated PC. The file stays the
// caller's: open it before, close it (and learn whether everything was written) after.
#include "dos/dos_file.h"
#include "picture/byte_stream.h"

namespace zed::picture {

class DosFileSource final : public ByteSource {
 public:
  explicit DosFileSource(pc::DosFile& file) : file_(file) {}
  std::optional<std::uint8_t> PeekByte() override { return file_.PeekByte(); }
  std::optional<std::uint8_t> ReadByte() override { return file_.ReadByte(); }
  std::size_t ReadBytes(std::span<std::uint8_t> out) override { return file_.ReadBytes(out); }
  std::uint64_t SkipZeros(std::uint64_t limit) override { return file_.SkipZeros(limit); }
  std::uint64_t SkipBytes(std::uint64_t count) override { return file_.SkipBytes(count); }
  void SkipToEnd() override { file_.SkipToEnd(); }

 private:
  pc::DosFile& file_;
};

class DosFileSink final : public ByteSink {
 public:
  explicit DosFileSink(pc::DosFile& file) : file_(file) {}
  void WriteByte(std::uint8_t b) override { file_.WriteByte(b); }
  void WriteText(std::string_view bytes) override { file_.WriteText(bytes); }
  void WriteBytes(std::span<const std::uint8_t> bytes) override { file_.WriteBytes(bytes); }

 private:
  pc::DosFile& file_;
};

}  // namespace zed::picture
