// The input file on Windows: opened as the editor and the viewer open theirs (a regular file
// only, the sharing the programs use, the rule for reparse points), then read at once.
#include "zedconv/input_file.h"

#include <windows.h>

#include "platform/dos/windows_files.h"

namespace zed::conv {
namespace {

InputFile Failed(std::string why) {
  InputFile f;
  f.error = std::move(why);
  return f;
}

std::string SystemError(DWORD e) {
  const pc::windows::OpenError error = pc::windows::OpenErrorOf(e);
  return pc::WhyNotReadable(error.why, error.error);
}

}  // namespace

InputFile ReadInputFile(const std::filesystem::path& path) {
  pc::windows::OpenResult opened = pc::windows::OpenExistingForReading(path);
  if (!opened.handle.Valid()) return Failed(pc::WhyNotReadable(opened.error.why, opened.error.error));
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(opened.handle.Get(), &size)) return Failed(SystemError(::GetLastError()));
  if (static_cast<std::uintmax_t>(size.QuadPart) > kMaxInputBytes) return Failed("too large (more than 64 MiB)");
  InputFile f;
  f.bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t got = 0;
  while (got < f.bytes.size()) {
    DWORD n = 0;
    if (!::ReadFile(opened.handle.Get(), f.bytes.data() + got, static_cast<DWORD>(f.bytes.size() - got), &n,
                    nullptr))
      return Failed(SystemError(::GetLastError()));
    if (n == 0) break;  // shrank while we read: take what is there
    got += n;
  }
  f.bytes.resize(got);
  f.ok = true;
  return f;
}

}  // namespace zed::conv
