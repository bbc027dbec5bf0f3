#pragma once
// What a hostile or unlucky machine puts where a program reads a picture: things that are not
// files (a named pipe, one held open by a writer, a socket, a device) and files of absurd length
// that take no room (sparse files of 100 GiB).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Something at a path that is no regular file; removed (and let go of) when it goes.
class NotAFile {
 public:
  enum class Kind {
    IdlePipe,    // a named pipe with nobody at its other end
    HeldPipe,    // a named pipe another program holds open for writing: a read would wait
    Socket,      // a bound local socket
    NullDevice,  // a link to /dev/null: empty for ever
    ZeroDevice,  // a link to /dev/zero: zeros for ever, never a CR
  };

  NotAFile(Kind kind, const std::filesystem::path& path) : path_(path) {
    switch (kind) {
      case Kind::IdlePipe:
      case Kind::HeldPipe:
        if (::mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("mkfifo " + path.string());
        // Read and write: the open does not wait for a reader, and as the writer it makes a
        // reader's read wait for data that never comes.
        if (kind == Kind::HeldPipe) fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        break;
      case Kind::Socket: {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (path.native().size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
        std::strcpy(addr.sun_path, path.c_str());
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 1) != 0)
          throw std::runtime_error("socket " + path.string());
        break;
      }
      case Kind::NullDevice:
        std::filesystem::create_symlink("/dev/null", path);
        break;
      case Kind::ZeroDevice:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    }
  }
  ~NotAFile() {
    Release();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  NotAFile(const NotAFile&) = delete;
  NotAFile& operator=(const NotAFile&) = delete;

  // Lets go of the pipe or socket: a reader stuck on the pipe then sees its end.
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  static const char* Describe(Kind kind) {
    switch (kind) {
      case Kind::IdlePipe: return "a named pipe nobody holds";
      case Kind::HeldPipe: return "a named pipe a writer holds open";
      case Kind::Socket: return "a socket";
      case Kind::NullDevice: return "a link to /dev/null";
      case Kind::ZeroDevice: return "a link to /dev/zero";
    }
    return "?";
  }
  static std::vector<Kind> All() {
    return {Kind::IdlePipe, Kind::HeldPipe, Kind::Socket, Kind::NullDevice, Kind::ZeroDevice};
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

inline constexpr std::uint64_t kHundredGiB = 100ull << 30;

// `head`, then nothing written up to `length` bytes: a file of that length that takes a block.
inline void PutSparse(const std::filesystem::path& path, std::string_view head,
                      std::uint64_t length = kHundredGiB) {
  std::ofstream(path, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
  std::filesystem::resize_file(path, length);
}

// The sparse files a program must answer at once: what each holds and what a viewer reads.
struct SparseCase {
  const char* what;
  std::string head;
};
inline std::vector<SparseCase> SparseCases() {
  return {
      {"one byte and no CR at all", "x"},
      {"the largest sizes", "T\r\n2147483647\r\n2147483647\r\n"},
      {"a 40 x 40 header", "T\r\n40\r\n40\r\n"},
      {"a header only, no line end after the height", "T\r\n2147483647\r\n2147483647"},
  };
}

}  // namespace testing_support
