/*
 * Base-class bulk reads and writes fall back to one virtual call per byte, while the memory source
 * and sink replace them with block copies. Every move of the source keeps pos_ at or below
 * bytes_.size().
 */
#include "picture/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace zed::picture {

std::size_t ByteSource::ReadBytes(std::span<std::uint8_t> out) {
  std::size_t n = 0;
  for (; n < out.size(); ++n) {
    const auto b = ReadByte();
    if (!b) break;
    out[n] = *b;
  }
  return n;
}

void ByteSink::WriteText(std::string_view bytes) {
  for (char c : bytes) WriteByte(static_cast<std::uint8_t>(c));
}

void ByteSink::WriteBytes(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) WriteByte(b);
}

std::optional<std::uint8_t> MemorySource::PeekByte() {
  if (pos_ >= bytes_.size()) return std::nullopt;
  return bytes_[pos_];
}

std::optional<std::uint8_t> MemorySource::ReadByte() {
  if (pos_ >= bytes_.size()) return std::nullopt;
  return bytes_[pos_++];
}

std::size_t MemorySource::ReadBytes(std::span<std::uint8_t> out) {
  // The subtraction cannot wrap, because pos_ never passes the size; at the end it gives 0.
  const std::size_t n = std::min(out.size(), bytes_.size() - pos_);
  // An empty span may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n > 0) std::memcpy(out.data(), bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

// Over bytes 0, 0, 5 with limit 10 this returns 2 and leaves 5 next.
std::uint64_t MemorySource::SkipZeros(std::uint64_t limit) {
  std::size_t n = 0;
  while (n < limit && pos_ + n < bytes_.size() && bytes_[pos_ + n] == 0) ++n;
  pos_ += n;
  return n;
}

std::uint64_t MemorySource::SkipBytes(std::uint64_t count) {
  // The minimum is taken in 64 bits, so a huge count is cut before narrowing.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - pos_));
  pos_ += n;
  return n;
}

void MemorySink::WriteBytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void MemorySink::WriteText(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

}  // namespace zed::picture
