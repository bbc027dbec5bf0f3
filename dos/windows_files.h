#pragma once
// What the Windows implementation of the file services shares: paths as the Windows API takes
// them, files opened the way the programs open them, and the reasons a call failed.
//
// Paths cross into the API as wide characters. A std::filesystem::path made from a narrow
// string would be read in the ANSI code page and lose every name that page cannot spell, so
// narrow text is always taken as UTF-8 here.
#include <windows.h>
// Windows names its wide function ReplaceFileW by this macro, which would rename pc::ReplaceFile.
#undef ReplaceFile

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/open_failure.h"

namespace pc::windows {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// A path from UTF-8 text, and a path's UTF-8 text.
std::filesystem::path PathOfUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

// The path as CreateFileW and its kin take it: made absolute, and with the "\\?\" prefix that
// lifts the 260-character limit (such a path is used as it stands, so it is made whole first).
std::wstring ApiPath(const std::filesystem::path& path);

// A handle closed when it goes.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : h_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = other.Release();
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool Valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE Get() const { return h_; }
  HANDLE Release() {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }
  void Reset() {
    if (Valid()) ::CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};

// Why an open failed, as the programs tell it, with the C library's error number that stands
// for the Windows error (for the system's own words).
struct OpenError {
  OpenFailure why = OpenFailure::None;
  int error = 0;
};
int ErrnoOf(DWORD windowsError);
OpenError OpenErrorOf(DWORD windowsError);

// Opens an existing file for reading, as DOS's open for reading: never a directory, a device, a
// pipe or a console (whatever is behind them); refused, rather than read half-written, while
// another program holds it open for writing; a reparse point (a symbolic link, a junction) only
// as the rule for links in shared directories allows (reparse_rule.h).
struct OpenResult {
  Handle handle;
  OpenError error;
};
OpenResult OpenExistingForReading(const std::filesystem::path& path);

// Whether the entry's own name is one of the devices Windows, as DOS, keeps in every directory
// (NUL, CON, PRN, AUX, COM1-9, LPT1-9, with any extension). With the "\\?\" prefix such a
// name would be an ordinary file, which other programs then cannot open or erase: the file
// services take it for the device it is everywhere else, and never open or create it.
bool IsDeviceName(const std::filesystem::path& path);

// Whether the handle is a file on a disk (not a device, a pipe or a console).
bool IsDiskFile(HANDLE h);

// The C library's descriptor for an open handle, which then owns it; -1 when none can be had.
int DescriptorOf(Handle&& handle, int flags);

// The process with this id is still running.
bool ProcessRunning(unsigned long pid);

}  // namespace pc::windows
