#pragma once
// The kinds of file zedconv reads and writes: four image formats, the picture file and the
// clipboard file. An input is known by its first bytes, an output by its name's extension.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zed::conv {

enum class FileFormat { Png, Gif, Bmp, Pcx, Picture, Clipboard };

// PNG, GIF, BMP and PCX: pixels, where a cell may be a block of them.
bool IsImage(FileFormat f);

// The bytes an input's first bytes are told by.
inline constexpr std::size_t kFormatHeadBytes = 64;

// What a file is, from its first bytes (all of them when it is shorter): an image by its
// signature, a clipboard file by its identification line, anything else a picture file, which
// the programs read whatever it holds.
FileFormat FormatOfContent(std::span<const std::uint8_t> head);

// The extension of a file name, lower case, without its dot; empty when the name has none.
std::string LowerExtension(std::string_view name);

// The format an output's name asks for, by its extension in any letter case: .png, .gif, .bmp,
// .pcx, .zed (a picture) and .tmp (a clipboard block, as the editor's ZEDCELLS.TMP); nothing for
// any other name.
std::optional<FileFormat> FormatOfName(std::string_view name);
// The format --to names: "png", ".PNG", "zed", "tmp" and so on.
std::optional<FileFormat> FormatCalled(std::string_view word);

// The extension a converted file gets: images lower case as image programs write them, the
// picture and the clipboard file as the editor names them.
std::string_view ExtensionOf(FileFormat f);
// "PNG", "GIF", "BMP", "PCX", "picture", "clipboard block".
std::string_view NameOf(FileFormat f);
// How each is named in an error: ".png, .gif, .bmp, .pcx, .zed (a picture) or .tmp (a clipboard
// block)".
std::string_view KnownExtensionsText();

}  // namespace zed::conv
