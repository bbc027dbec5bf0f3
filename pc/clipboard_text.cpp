#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/clipboard_text.h"

namespace pc {
namespace {

constexpr std::string_view kTag = "ZEDcells block";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kMaxSide = 240;
constexpr std::size_t kMaxIdentification = 255;
constexpr char kHex[] = "0123456789ABCDEF";
// The largest block's text form is 175 KB; one blown up by a paste (indents, CR LF) stays far
// below this, and a clipboard holding more is not looked through.
constexpr std::size_t kMaxTextForm = 4u << 20;

// A size line as a cut writes it: 1 to 240 in plain digits, no sign, no blank, no leading 0.
std::optional<int> SideOf(std::string_view line) {
  if (line.empty() || line.size() > 3 || line[0] == '0') return std::nullopt;
  int value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kMaxSide) return std::nullopt;
  return value;
}

// The line at `at` up to its CR LF, which `at` then passes; nothing when no CR LF ends it.
std::optional<std::string_view> FileLine(std::string_view file, std::size_t& at) {
  const std::size_t end = file.find(kLineEnd, at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = file.substr(at, end - at);
  at = end + kLineEnd.size();
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendHex(std::string& out, std::uint8_t b) {
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

// A line of the file in the text form: printable bytes as they are, the rest escaped, and blanks
// at the ends escaped too, since a paste may drop them.
std::string Escaped(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(line[i]);
    const bool edge = i == 0 || i + 1 == line.size();
    const bool plain = (b > 32 && b < 127 && b != '%') || (b == ' ' && !edge);
    if (plain) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      AppendHex(out, b);
    }
  }
  return out;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Blanks a paste may add or drop around a line: blank, tab, no-break space (UTF-8 or Latin-1)
// and a byte-order mark.
std::string_view Trimmed(std::string_view line) {
  for (;;) {
    if (line.starts_with(" ") || line.starts_with("\t") || line.starts_with("\xA0")) {
      line.remove_prefix(1);
    } else if (line.starts_with("\xC2\xA0")) {
      line.remove_prefix(2);
    } else if (line.starts_with("\xEF\xBB\xBF")) {
      line.remove_prefix(3);
    } else if (line.ends_with(" ") || line.ends_with("\t") ||
               (line.ends_with("\xA0") && !line.ends_with("\xC2\xA0"))) {
      line.remove_suffix(1);
    } else if (line.ends_with("\xC2\xA0")) {
      line.remove_suffix(2);
    } else {
      return line;
    }
  }
}

// The lines of a text, ended by CR LF, LF or CR, each trimmed.
std::vector<std::string_view> TrimmedLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
      lines.push_back(Trimmed(text.substr(at)));
      break;
    }
    lines.push_back(Trimmed(text.substr(at, end - at)));
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<BlockShape> CutBlockShape(std::string_view file) {
  std::size_t at = 0;
  const auto identification = FileLine(file, at);
  if (!identification || identification->size() > kMaxIdentification ||
      identification->find_first_of("\r\n\x1A") != std::string_view::npos)
    return std::nullopt;
  const auto widthLine = FileLine(file, at);
  const auto heightLine = FileLine(file, at);
  if (!widthLine || !heightLine) return std::nullopt;
  const auto width = SideOf(*widthLine), height = SideOf(*heightLine);
  if (!width || !height) return std::nullopt;
  if (file.size() - at != static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height))
    return std::nullopt;
  return BlockShape{*width, *height};
}

std::string ClipboardTextOf(std::string_view file) {
  const std::optional<BlockShape> shape = CutBlockShape(file);
  if (!shape) return {};
  std::size_t at = 0;
  std::string text(kTag);
  text += '\n';
  for (int line = 0; line < 3; ++line) {
    text += Escaped(*FileLine(file, at));
    text += '\n';
  }
  for (int y = 0; y < shape->height; ++y) {
    for (int x = 0; x < shape->width; ++x) {
      if (x > 0) text += ' ';
      AppendHex(text, static_cast<std::uint8_t>(file[at++]));
    }
    text += '\n';
  }
  return text;
}

std::optional<std::string> ClipboardFileOfText(std::string_view text) {
  if (text.size() > kMaxTextForm) return std::nullopt;
  const std::vector<std::string_view> lines = TrimmedLines(text);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != kTag) ++i;
  if (lines.size() - i < 4) return std::nullopt;
  std::string file;
  for (std::size_t line = i + 1; line <= i + 3; ++line) {
    const std::optional<std::string> unescaped = Unescaped(lines[line]);
    if (!unescaped) return std::nullopt;
    file += *unescaped;
    file += kLineEnd;
  }
  const auto width = SideOf(Unescaped(lines[i + 2]).value_or(""));
  const auto height = SideOf(Unescaped(lines[i + 3]).value_or(""));
  if (!width || !height) return std::nullopt;
  const std::size_t cells = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height);
  std::size_t found = 0;
  for (std::size_t line = i + 4; line < lines.size() && found < cells; ++line) {
    const std::string_view l = lines[line];
    std::size_t at = 0;
    while (at < l.size() && found < cells) {
      if (IsBlank(l[at])) {
        ++at;
        continue;
      }
      const std::size_t end = std::min(l.find_first_of(" \t", at), l.size());
      if (end - at != 2) return std::nullopt;
      const int high = HexDigit(l[at]), low = HexDigit(l[at + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      file += static_cast<char>(high * 16 + low);
      ++found;
      at = end;
    }
  }
  if (found < cells || !CutBlockShape(file)) return std::nullopt;
  return file;
}

}  // namespace pc
