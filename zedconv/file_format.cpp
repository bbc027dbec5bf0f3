/*
 * Tells formats apart in two independent ways: FormatOfContent looks at the first bytes of a file,
 * while FormatOfName and FormatCalled look up an extension in kKnown. Content that matches no
 * signature is taken for a picture, so that way always gives a format; the lookup gives nothing
 * for an unknown word. The other public functions sort the formats into images and the rest, or
 * give their texts.
 */
#include "zedconv/file_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "picture/picture_file.h"
#include "png/png_reader.h"

namespace zed::conv {
namespace {

struct Known {
  FileFormat format;
  std::string_view extension;  // lower case, without the dot
};
constexpr std::array<Known, 6> kKnown = {{{FileFormat::Png, "png"},
                                          {FileFormat::Gif, "gif"},
                                          {FileFormat::Bmp, "bmp"},
                                          {FileFormat::Pcx, "pcx"},
                                          {FileFormat::Picture, "zed"},
                                          {FileFormat::Clipboard, "tmp"}}};

// Changes only A to Z, whatever the locale, and leaves other bytes as they are, those of UTF-8
// names included.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::optional<FileFormat> FormatOfExtension(std::string_view extension) {
  // Only the word is lowered, so an upper-case entry in kKnown would never match.
  const std::string lower = Lower(extension);
  for (const Known& k : kKnown)
    if (lower == k.extension) return k.format;
  return std::nullopt;
}

// Checks no length: b must hold at least at + 4 bytes. The bytes 28 00 00 00 give 40.
std::uint32_t LittleEndian32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

bool StartsWith(std::span<const std::uint8_t> head, std::string_view text) {
  return head.size() >= text.size() && std::memcmp(head.data(), text.data(), text.size()) == 0;
}

// "BM" alone starts many a text; a bitmap's file header is followed by one of the sizes its
// info header has had.
bool IsBmp(std::span<const std::uint8_t> head) {
  // The 18 bytes are the 14 of the file header and the 4 of the info header's size, which the next
  // line reads.
  if (head.size() < 18 || !StartsWith(head, "BM")) return false;
  const std::uint32_t info = LittleEndian32(head, 14);
  return info == 12 || info == 16 || info == 40 || info == 52 || info == 56 || info == 64 ||
         info == 108 || info == 124;
}

// The maker's byte, a version, run-length coding (or none) and a sensible depth.
bool IsPcx(std::span<const std::uint8_t> head) {
  // The length is tested first because bytes 0 to 3 are read. 0A 05 01 08 passes; 0A 01 01 08 does
  // not, as version 1 is not accepted.
  if (head.size() < 4 || head[0] != 0x0A || head[2] > 1) return false;
  const std::uint8_t version = head[1], bits = head[3];
  return (version == 0 || (version >= 2 && version <= 5)) &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// The clipboard file's identification line, ended as a line is: by CR, by SUB, or by the end.
bool IsClipboard(std::span<const std::uint8_t> head) {
  const std::string_view id = picture::ClipboardFileHeader;
  if (!StartsWith(head, id)) return false;
  // The size comparison must come first, so that the byte after the id is read only when there is
  // one. A first line that goes on with other text is not a clipboard file's.
  return head.size() == id.size() || head[id.size()] == '\r' || head[id.size()] == 26;
}

}  // namespace

// A format added to the enum counts as an image unless it is excluded here.
bool IsImage(FileFormat f) { return f != FileFormat::Picture && f != FileFormat::Clipboard; }

FileFormat FormatOfContent(std::span<const std::uint8_t> head) {
  if (pc::HasPngSignature(head)) return FileFormat::Png;
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) return FileFormat::Gif;
  if (IsBmp(head)) return FileFormat::Bmp;
  if (IsPcx(head)) return FileFormat::Pcx;
  if (IsClipboard(head)) return FileFormat::Clipboard;
  // The fallback, not a finding: a JPEG ends up here too, and is refused only when TakePicture
  // reads its sides.
  return FileFormat::Picture;
}

std::string LowerExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "a.b/c" gives an empty text, "a.b/c.PNG"
  // gives "png". A name ending in a dot gives an empty text as well.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return Lower(name.substr(dot + 1));
}

std::optional<FileFormat> FormatOfName(std::string_view name) {
  const std::string extension = LowerExtension(name);
  if (extension.empty()) return std::nullopt;
  return FormatOfExtension(extension);
}

std::optional<FileFormat> FormatCalled(std::string_view word) {
  // One leading dot is dropped, so "png", ".png" and ".PNG" all find the same format, while
  // "..png" finds none.
  if (word.starts_with('.')) word.remove_prefix(1);
  return FormatOfExtension(word);
}

std::string_view ExtensionOf(FileFormat f) {
  switch (f) {
    case FileFormat::Png: return ".png";
    case FileFormat::Gif: return ".gif";
    case FileFormat::Bmp: return ".bmp";
    case FileFormat::Pcx: return ".pcx";
    // This and the next are upper case and all six carry the dot, so they do not compare equal to
    // what LowerExtension returns; FormatCalled still accepts them.
    case FileFormat::Picture: return ".ZED";
    case FileFormat::Clipboard: return ".TMP";
  }
  return "";
}

std::string_view NameOf(FileFormat f) {
  switch (f) {
    case FileFormat::Png: return "PNG";
    case FileFormat::Gif: return "GIF";
    case FileFormat::Bmp: return "BMP";
    case FileFormat::Pcx: return "PCX";
    case FileFormat::Picture: return "picture";
    case FileFormat::Clipboard: return "clipboard block";
  }
  return "";
}

std::string_view KnownExtensionsText() {
  return ".png, .gif, .bmp, .pcx, .zed (a picture) or .tmp (a clipboard block)";
}

}  // namespace zed::conv
