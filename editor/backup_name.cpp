#include "editor/backup_name.h"

#include <array>

#include "codepage/codepage.h"
#include "dos/dos_path.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

// The capitals of code page 866 are what its small letters become when upper-cased.
bool IsCapital(char c) {
  static const std::array<bool, 256> capitals = [] {
    std::array<bool, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const char small = static_cast<char>(i);
      const char big = textutil::UpCaseChar866(small);
      if (big != small) t[static_cast<unsigned char>(big)] = true;
    }
    return t;
  }();
  return capitals[static_cast<unsigned char>(c)];
}

// Small letters and no capitals: "zed", "z1"; not "Zed", not "123".
bool InSmallLetters(std::string_view utf8) {
  const std::string text = pc::Utf8ToCp866(utf8);
  bool small = false;
  for (char c : text) {
    if (IsCapital(c)) return false;
    if (textutil::UpCaseChar866(c) != c) small = true;
  }
  return small;
}

}  // namespace

std::string BackupLeafName(std::string_view leaf) {
  const std::size_t dot = leaf.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? leaf : leaf.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : leaf.substr(dot + 1);
  return std::string(stem) + (InSmallLetters(extension) ? ".bak" : ".BAK");
}

std::string BackupFileName(const pc::DirectoryHandle& dir, const std::string& leaf) {
  const std::string backup = BackupLeafName(leaf);
  // Looked up as a DOS name, so that an old pic.bak is the backup of PIC.ZED rather than a
  // second one beside a new PIC.BAK. A name code page 866 cannot spell, or one holding a
  // backslash (a separator to DOS), is taken as it stands.
  const std::string dosLeaf = pc::Utf8ToCp866(backup);
  if (pc::Cp866ToUtf8(dosLeaf) != backup || backup.find('\\') != std::string::npos) return backup;
  return pc::MatchDosEntry(dir, dosLeaf);
}

}  // namespace zed::editor
