#pragma once
// The byte streams the picture file format is read from and written to. The format code sees
// only these, so it runs over a DOS file of the emulated PC (dos_byte_stream.h), over memory, or
// over whatever a tool without a running machine supplies.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zed::picture {

// A forward-only source: a byte can be looked at before it is taken, never given back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte without taking it; no value at the end of the data.
  virtual std::optional<std::uint8_t> PeekByte() = 0;
  // The next byte, taken; no value (and nothing taken) at the end of the data.
  virtual std::optional<std::uint8_t> ReadByte() = 0;
  // Up to out.size() bytes, fewer only at the end of the data; the count taken.
  virtual std::size_t ReadBytes(std::span<std::uint8_t> out);
  // Takes, without reading them, the bytes from here on that the source knows to be 0 (a
  // sparse file's holes), at most `limit`; their count. 0 when the next byte must be read.
  virtual std::uint64_t SkipZeros(std::uint64_t limit) {
    (void)limit;
    return 0;
  }
  // Moves past up to `count` bytes without reading them; the count passed, fewer only at the
  // end of the data.
  virtual std::uint64_t SkipBytes(std::uint64_t count) = 0;
  // Moves to the end of the data without reading what lies between.
  virtual void SkipToEnd() = 0;
};

// A sink that takes bytes in order. Whether they arrived is the business of whoever owns the
// sink's destination (a DOS file reports it when closed).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void WriteByte(std::uint8_t b) = 0;
  virtual void WriteText(std::string_view bytes);
  virtual void WriteBytes(std::span<const std::uint8_t> bytes);
};

// A source over bytes held elsewhere; they must outlive it.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  explicit MemorySource(std::string_view bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  std::optional<std::uint8_t> PeekByte() override;
  std::optional<std::uint8_t> ReadByte() override;
  std::size_t ReadBytes(std::span<std::uint8_t> out) override;
  // Every run of zero bytes counts as known: the readers' hole handling runs over memory too.
  std::uint64_t SkipZeros(std::uint64_t limit) override;
  std::uint64_t SkipBytes(std::uint64_t count) override;
  void SkipToEnd() override { pos_ = bytes_.size(); }
  // Bytes taken so far.
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A sink that collects everything written to it.
class MemorySink final : public ByteSink {
 public:
  void WriteByte(std::uint8_t b) override { bytes_.push_back(b); }
  void WriteText(std::string_view bytes) override;
  void WriteBytes(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace zed::picture
