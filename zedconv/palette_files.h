#pragma once
// The programs' 256 colours as the palette files other editors load, so that a picture drawn
// elsewhere in them converts back exactly: GIMP's .gpl, JASC's .pal, Lospec's .hex, Adobe's
// .act, and a PNG swatch of 16 x 16 pixels (colour 16 * row + column).
#include <optional>
#include <string_view>

#include "picture/byte_stream.h"

namespace zed::conv {

enum class PaletteFormat { Gimp, Jasc, Lospec, Adobe, Swatch };

// By the name's extension, in any letter case.
std::optional<PaletteFormat> PaletteFormatOfName(std::string_view name);
// How each is named in an error.
std::string_view KnownPaletteExtensionsText();

// The whole file; the swatch's pixels `scale` x `scale` each.
void WritePalette(PaletteFormat format, picture::ByteSink& sink, int scale);

}  // namespace zed::conv
