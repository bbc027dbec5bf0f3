// What the file variable does the same on every system: opening by name below the working
// directory, the state every open starts from, and reading and writing through the buffer. How a
// file is opened, filled, flushed, sought and closed is each system's own (dos_file.cpp,
// dos_file_windows.cpp).
#include "dos/dos_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/working_directory.h"

namespace pc {

DosFile::DosFile() = default;

DosFile::~DosFile() { Close(); }

bool DosFile::Attach(int fd, Mode mode) {
  if (fd < 0) return false;
  // Left unfilled: it is always written before it is read.
  if (!buffer_) buffer_.reset(new std::uint8_t[kBufferSize]);
  fd_ = fd;
  mode_ = mode;
  pos_ = fill_ = 0;
  return true;
}

bool DosFile::OpenForReading(std::string_view name) {
  return OpenForReading(WorkingDirectory(), name);
}

bool DosFile::Create(std::string_view name) { return Create(WorkingDirectory(), name); }

bool DosFile::RefuseOpen(OpenFailure why, int error) {
  openFailure_ = why;
  openError_ = error;
  return false;
}

void DosFile::Fail(int error) {
  if (!failed_) failureError_ = error;
  failed_ = true;
}

void DosFile::Reset() {
  if (IsOpen()) Close();
  failed_ = false;
  failureError_ = 0;
  openFailure_ = OpenFailure::None;
  openError_ = 0;
}

std::optional<std::uint8_t> DosFile::PeekByte() {
  if (!FillBuffer()) return std::nullopt;
  return buffer_[pos_];
}

std::optional<std::uint8_t> DosFile::ReadByte() {
  if (!FillBuffer()) return std::nullopt;
  return buffer_[pos_++];
}

std::uint64_t DosFile::SkipZeros(std::uint64_t limit) {
  if (mode_ != Mode::Reading || failed_ || limit == 0) return 0;
  // Zeros read ahead are taken first: the buffer may have reached into a hole before it was
  // known. The file system is asked only once the buffer is used up.
  std::uint64_t taken = 0;
  if (pos_ < fill_) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(limit, fill_ - pos_));
    const std::uint8_t* from = buffer_.get() + pos_;
    taken = static_cast<std::uint64_t>(std::find_if(from, from + n, [](std::uint8_t b) { return b != 0; }) - from);
    pos_ += static_cast<std::size_t>(taken);
    if (pos_ < fill_ || taken == limit) return taken;
  }
  return taken + SkipHole(limit - taken);
}

std::uint64_t DosFile::SkipBytes(std::uint64_t count) {
  if (mode_ != Mode::Reading || failed_) return 0;
  const std::uint64_t buffered = fill_ - pos_;
  if (count <= buffered) {
    pos_ += static_cast<std::size_t>(count);
    return count;
  }
  pos_ = fill_ = 0;
  return buffered + SeekAhead(count - buffered);
}

std::size_t DosFile::ReadBytes(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size() && FillBuffer()) {
    const std::size_t n = std::min(out.size() - done, fill_ - pos_);
    std::memcpy(out.data() + done, buffer_.get() + pos_, n);
    pos_ += n;
    done += n;
  }
  return done;
}

void DosFile::WriteByte(std::uint8_t b) {
  if (mode_ != Mode::Writing) {
    Fail(EBADF);
    return;
  }
  if (fill_ == kBufferSize) FlushBuffer();
  buffer_[fill_++] = b;
}

void DosFile::WriteText(std::string_view bytes) {
  WriteBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void DosFile::WriteBytes(std::span<const std::uint8_t> bytes) {
  if (mode_ != Mode::Writing) {
    Fail(EBADF);
    return;
  }
  while (!bytes.empty()) {
    if (fill_ == kBufferSize) FlushBuffer();
    const std::size_t n = std::min(bytes.size(), kBufferSize - fill_);
    std::memcpy(buffer_.get() + fill_, bytes.data(), n);
    fill_ += n;
    bytes = bytes.subspan(n);
  }
}

bool DosFile::Sync() {
  if (mode_ != Mode::Writing) return false;
  FlushBuffer();
  if (failed_) return false;
  if (const int error = SyncDescriptor()) Fail(error);
  return !failed_;
}

bool DosFile::Close() {
  if (!IsOpen()) return false;
  if (mode_ == Mode::Writing) FlushBuffer();
  if (const int error = CloseDescriptor()) Fail(error);
  fd_ = -1;
  mode_ = Mode::Closed;
  pos_ = fill_ = 0;
  return !failed_;
}

}  // namespace pc
