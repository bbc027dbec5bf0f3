#include "zedconv/palette_files.h"

#include <cstdio>
#include <memory>
#include <string>

#include "palette/palette.h"
#include "zedconv/conversions.h"
#include "zedconv/file_format.h"

namespace zed::conv {
namespace {

// GIMP's own layout: its header, a name, the columns its palette view shows, then one colour a
// line, each channel right-aligned in three places, a tab and the colour's name.
void WriteGimp(picture::ByteSink& sink) {
  std::string text = "GIMP Palette\nName: ZEDcells\nColumns: 16\n#\n";
  char line[64];
  int i = 0;
  for (const pc::Rgb& c : pc::DefaultPalette()) {
    std::snprintf(line, sizeof line, "%3d %3d %3d\tColour %d\n", c.r, c.g, c.b, i++);
    text += line;
  }
  sink.WriteText(text);
}

// Paint Shop Pro's: its mark, the version 0100 and the count, then "R G B" lines, with DOS line
// ends.
void WriteJasc(picture::ByteSink& sink) {
  std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
  for (const pc::Rgb& c : pc::DefaultPalette())
    text += std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + "\r\n";
  sink.WriteText(text);
}

// Lospec's: one colour a line as six lower-case hexadecimal digits.
void WriteLospec(picture::ByteSink& sink) {
  std::string text;
  char line[16];
  for (const pc::Rgb& c : pc::DefaultPalette()) {
    std::snprintf(line, sizeof line, "%02x%02x%02x\n", c.r, c.g, c.b);
    text += line;
  }
  sink.WriteText(text);
}

// Adobe's colour table: 256 entries of red, green and blue bytes, nothing else.
void WriteAdobe(picture::ByteSink& sink) {
  for (const pc::Rgb& c : pc::DefaultPalette()) {
    sink.WriteByte(c.r);
    sink.WriteByte(c.g);
    sink.WriteByte(c.b);
  }
}

void WriteSwatch(picture::ByteSink& sink, int scale) {
  Cells cells{std::make_unique<picture::CellGrid>(), 16, 16};
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 16; ++x)
      (*cells.grid)[x][y] = static_cast<std::uint8_t>((y - 1) * 16 + x - 1);
  WriteCells(FileFormat::Png, sink, cells, scale);
}

}  // namespace

std::optional<PaletteFormat> PaletteFormatOfName(std::string_view name) {
  const std::string extension = LowerExtension(name);
  if (extension == "gpl") return PaletteFormat::Gimp;
  if (extension == "pal") return PaletteFormat::Jasc;
  if (extension == "hex") return PaletteFormat::Lospec;
  if (extension == "act") return PaletteFormat::Adobe;
  if (extension == "png") return PaletteFormat::Swatch;
  return std::nullopt;
}

std::string_view KnownPaletteExtensionsText() {
  return ".gpl (GIMP), .pal (JASC), .hex (Lospec), .act (Adobe) or .png (a 16 x 16 swatch)";
}

void WritePalette(PaletteFormat format, picture::ByteSink& sink, int scale) {
  switch (format) {
    case PaletteFormat::Gimp: return WriteGimp(sink);
    case PaletteFormat::Jasc: return WriteJasc(sink);
    case PaletteFormat::Lospec: return WriteLospec(sink);
    case PaletteFormat::Adobe: return WriteAdobe(sink);
    case PaletteFormat::Swatch: return WriteSwatch(sink, scale);
  }
}

}  // namespace zed::conv
