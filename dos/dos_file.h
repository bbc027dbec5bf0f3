#pragma once
// The file variable of the programs: one file at a time, opened by name (code page 866, see
// dos_path.h), read or written one byte at a time through a buffer. Bytes pass unchanged in both
// directions: no line-end translation and no end-of-file mark.
//
// Nothing here throws on a file-system failure: opening reports with its result, and a read or
// write error is remembered until Close, which reports whether everything went through.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dos/directory_handle.h"
#include "dos/open_failure.h"

namespace pc {

class DosFile {
 public:
  // Large enough that a whole picture file (57,648 bytes at 240 x 240) moves in one system call.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  DosFile();
  // Closes a file still open, writing out what is buffered.
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens an existing file with read-only access. False when it does not exist, is no file (a
  // directory, a named pipe, a socket, a device), its directory does not exist, or a link on
  // the way is another user's in a shared directory (path_walk.h); it never waits for another
  // program. A file already open is closed first. On failure openFailure() says why.
  bool OpenForReading(std::string_view name);
  // Creates the file with normal attributes, or empties it when it exists. False when it cannot
  // be created (a directory of that name, a missing directory in the path, a link the rule
  // refuses, ...).
  bool Create(std::string_view name);
  // The same with a relative name resolved below `base` instead of the machine's working
  // directory: these need no machine at all.
  bool OpenForReading(const std::filesystem::path& base, std::string_view name);
  bool Create(const std::filesystem::path& base, std::string_view name);
  // The file `leaf` of the open directory `dir`, as spelt (no DOS name lookup), a link there
  // refused: as OpenForReading otherwise.
  bool OpenForReadingIn(const DirectoryHandle& dir, const std::string& leaf);
  // Creates `leaf` in `dir` as spelt, failing when anything exists there, with access for the
  // owner only until the caller sets otherwise.
  bool CreateNewIn(const DirectoryHandle& dir, const std::string& leaf);
#ifdef _WIN32
  // Creates `path` as it stands in the same way.
  bool CreateNew(const std::filesystem::path& path);
#endif

  bool IsOpen() const { return fd_ >= 0; }

  // Why the last OpenForReading (or Create) failed; None after one that opened. Taken from that
  // very open, never from a second look, which could find the file changed meanwhile.
  OpenFailure openFailure() const { return openFailure_; }
  // The system's error number behind it; 0 when the file system did not refuse (a file that is
  // no regular file, a link the programs themselves do not follow).
  int openError() const { return openError_; }

  // Reading. No value at the end of the file (a read error also ends the file, and Close then
  // reports it), or when the file is not open for reading.
  std::optional<std::uint8_t> ReadByte();
  std::optional<std::uint8_t> PeekByte();
  bool AtEnd() { return !PeekByte(); }
  // Up to out.size() bytes, fewer only at the end of the file; the count read.
  std::size_t ReadBytes(std::span<std::uint8_t> out);
  // Moves past the bytes from here on that the file system keeps as a hole (a sparse file's
  // never-written part, which reads as zeros), at most `limit` of them, without reading them;
  // the count skipped. Zeros already read ahead are taken too, with the hole behind them. 0 when
  // the next byte is data other than 0, or the file system cannot tell.
  std::uint64_t SkipZeros(std::uint64_t limit);
  // Moves past up to `count` bytes without reading them; the count passed, fewer only at the
  // end of the file.
  std::uint64_t SkipBytes(std::uint64_t count);
  // Moves to the end of the file without reading what lies between.
  void SkipToEnd();
  // Goes back to the file's first byte, to read it again from there; false when nothing is
  // open for reading or a read has failed.
  bool Rewind();

  // Writing, buffered. Writing to a file not open for writing counts as a failed write.
  void WriteByte(std::uint8_t b);
  void WriteText(std::string_view bytes);
  void WriteBytes(std::span<const std::uint8_t> bytes);

  // Writes out the buffer and closes. True when every byte written since the file was opened
  // reached the disk and no read failed; false too when no file was open.
  bool Close();

  // Writes out the buffer and makes the system put the file on the disk; false (and the failure
  // remembered for Close) when that fails or nothing is open for writing.
  bool Sync();

  // A read or write has failed since the file was opened.
  bool HasFailed() const { return failed_; }
  // The system's error number of the first failure since the file was opened (EBADF for a
  // write to a file not open for writing, EIO for a write that took nothing); 0 when none.
  int failureError() const { return failureError_; }

#ifndef _WIN32
  // The open file's owner and permission bits, set on the file itself (never through a name
  // that someone could have replaced meanwhile); false when none is open or the system refuses.
  // (On Windows a replaced file keeps its owner, access list and attributes by the system's
  // own replacement.)
  bool SetOwner(uid_t owner, gid_t group);
  bool SetMode(mode_t mode);
  // The open file's owner and group; false when none is open.
  bool Owner(uid_t& owner, gid_t& group) const;
#endif
  // Whether the open file is the entry `leaf` of `dir` (the same file, by whatever name).
  bool IsEntry(const DirectoryHandle& dir, const std::string& leaf) const;

  // The open file's length in bytes, counting bytes still in the buffer; -1 when none is open.
  std::int64_t Length() const;
  // The open file's last-write date and time (file_stamp.h), in local time; 0 when no file is
  // open or the stamp cannot be had.
  std::uint32_t Stamp() const;

 private:
  enum class Mode { Closed, Reading, Writing };

  void Reset();
  bool Attach(int fd, Mode mode);
  bool AttachForReading(int fd);
  bool RefuseOpen(OpenFailure why, int error = 0);
  // Remembers a failed read, write, seek or close; the first error number is kept.
  void Fail(int error);
  bool FillBuffer();
  // SkipZeros with nothing read ahead: asks the file system.
  std::uint64_t SkipHole(std::uint64_t limit);
  // SkipBytes past what is read ahead: moves the file's position, at most to its end; the count
  // passed (0, and the failure remembered, when the system cannot tell or move).
  std::uint64_t SeekAhead(std::uint64_t count);
  void FlushBuffer();
  // The system's own last steps on the open file: putting it on the disk, closing it; the
  // system's error number when it refuses, else 0.
  int SyncDescriptor();
  int CloseDescriptor();

  int fd_ = -1;
  Mode mode_ = Mode::Closed;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t pos_ = 0;   // next byte to read
  std::size_t fill_ = 0;  // bytes held: read ahead, or waiting to be written
  bool failed_ = false;
  int failureError_ = 0;
  OpenFailure openFailure_ = OpenFailure::None;
  int openError_ = 0;
};

}  // namespace pc
