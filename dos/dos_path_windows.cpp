// DOS names on Windows. The file systems there already match names without regard to case, so
// each component is looked up as typed (code page 866 made Unicode): the system finds pic.zed
// for PIC.ZED, and the name is taken as the directory spells it. Unlike on Linux, drive letters are drives again, as on DOS: "C:\PIC.ZED" is the
// root of drive C, "C:PIC.ZED" is PIC.ZED in drive C's current directory, a leading separator is
// the root of the base directory's drive, and "\\server\share\..." a network share.
#include "dos/dos_path.h"

#include <string>

#include "codepage/codepage.h"
#include "dos/windows_files.h"

namespace pc {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool StartsWithDrive(std::string_view name) {
  const auto letter = static_cast<unsigned char>(name.size() >= 2 ? name[0] : 0);
  return name.size() >= 2 && name[1] == ':' &&
         ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'));
}

// The entry's name as the directory spells it (pic.zed for PIC.ZED), so that a file replaced
// under another case keeps its own; `component` itself when nothing of that name is there (or
// it holds a wildcard, which the search would take as one).
std::wstring Spelling(const std::wstring& dir, const std::wstring& component) {
  if (component == L"." || component == L".." || component.find_first_of(L"*?") != std::wstring::npos)
    return component;
  WIN32_FIND_DATAW found{};
  std::wstring whole = dir;
  if (!whole.empty() && whole.back() != L'\\' && whole.back() != L':') whole += L'\\';
  whole += component;
  const HANDLE h = ::FindFirstFileW(windows::ApiPath(std::filesystem::path(whole)).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return component;
  ::FindClose(h);
  return found.cFileName;
}

// Where the components of `name` are put, and `name` with that start taken off.
std::filesystem::path Start(const std::filesystem::path& base, std::string_view& name) {
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    name.remove_prefix(2);
    return std::filesystem::path(L"\\\\");
  }
  if (StartsWithDrive(name)) {
    std::wstring drive = windows::Widen(name.substr(0, 2));
    name.remove_prefix(2);
    if (!name.empty() && IsSeparator(name.front())) drive += L'\\';
    return std::filesystem::path(drive);
  }
  if (!name.empty() && IsSeparator(name.front())) return base.root_name() / L"\\";
  return base;
}

}  // namespace

std::filesystem::path ResolveDosPath(const std::filesystem::path& base, std::string_view name) {
  std::filesystem::path path = Start(base, name);
  std::wstring text = path.native();
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !IsSeparator(name[i])) continue;
    if (i > start) {  // "a\\b" is "a\b"
      const std::wstring component = Spelling(text, windows::Widen(Cp866ToUtf8(name.substr(start, i - start))));
      if (!text.empty() && text.back() != L'\\' && text.back() != L':') text += L'\\';
      text += component;
    }
    start = i + 1;
  }
  return std::filesystem::path(text);
}

std::string MatchDosEntry(const DirectoryHandle& dir, std::string_view component) {
  return windows::Narrow(Spelling(dir.path().native(), windows::Widen(Cp866ToUtf8(component))));
}

}  // namespace pc
