#include "dos/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <system_error>
#include <vector>

#include "codepage/codepage.h"
#include "textutil/textutil.h"

namespace pc {
namespace {

// Among `entries`, the one `component` (code page 866) names: the exact spelling if there is
// one, else the first by byte order of those folding to the same name, else the component as
// given.
std::string BestMatch(std::string_view component, const std::vector<std::string>& entries) {
  const std::string given = Cp866ToUtf8(component);
  const std::string wanted = textutil::UpperCase866(component);
  std::string best;
  bool found = false;
  for (const std::string& entry : entries) {
    if (entry == given) return entry;
    const std::string entry866 = Utf8ToCp866(entry);
    // Names that code page 866 cannot spell only match exactly: their "?" must not stand in
    // for a typed "?".
    if (Cp866ToUtf8(entry866) != entry) continue;
    if (textutil::UpperCase866(entry866) == wanted && (!found || entry < best)) {
      best = entry;
      found = true;
    }
  }
  return found ? best : given;
}

std::string MatchEntry(const std::filesystem::path& dir, std::string_view component) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path().filename().string());
  return BestMatch(component, entries);
}

}  // namespace

bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string_view> DosNameComponents(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsDosSeparator(name[i])) {
      if (i > start) parts.push_back(name.substr(start, i - start));  // "a\\b" is "a\b"
      start = i + 1;
    }
  }
  return parts;
}

std::filesystem::path ResolveDosPath(const std::filesystem::path& base, std::string_view name) {
  std::filesystem::path path = !name.empty() && IsDosSeparator(name.front())
                                   ? std::filesystem::path("/")
                                   : base;
  for (std::string_view component : DosNameComponents(name)) {
    // Left to the kernel so that ".." follows the directory actually reached.
    if (component == "." || component == "..") {
      path /= std::string(component);
    } else {
      path /= MatchEntry(path, component);
    }
  }
  return path;
}

std::string MatchDosEntry(const DirectoryHandle& dir, std::string_view component) {
  const std::string given = Cp866ToUtf8(component);
  struct stat st {};
  if (::fstatat(dir.fd(), given.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return given;
  return BestMatch(component, dir.Entries());
}

}  // namespace pc
