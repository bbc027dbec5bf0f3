#include "zedconv/image_source.h"

#include <algorithm>
#include <cstring>

namespace zed::conv {

bool MemoryImageSource::Read(std::span<std::uint8_t> out) {
  if (out.size() > bytes_.size() - pos_) return false;
  std::memcpy(out.data(), bytes_.data() + pos_, out.size());
  pos_ += out.size();
  return true;
}

bool MemoryImageSource::Skip(std::uint64_t count) {
  if (count > bytes_.size() - pos_) return false;
  pos_ += static_cast<std::size_t>(count);
  return true;
}

FileImageSource::FileImageSource(pc::DosFile& file)
    : file_(file), size_(static_cast<std::uint64_t>(std::max<std::int64_t>(file.Length(), 0))) {}

// Never past the length the file had when it was opened: a file that grows meanwhile is read as
// it was.
bool FileImageSource::Read(std::span<std::uint8_t> out) {
  if (out.size() > size_ - pos_) return false;
  const std::size_t n = file_.ReadBytes(out);
  pos_ += n;
  return n == out.size();
}

bool FileImageSource::Skip(std::uint64_t count) {
  if (count > size_ - pos_) return false;
  const std::uint64_t n = file_.SkipBytes(count);
  pos_ += n;
  return n == count;
}

}  // namespace zed::conv
