// zed_font_sheet EDITOR.png [VIEWER.png]
// Draws every font at the sizes the programs use, with the editor's logo, legend and status
// boxes where the editor puts them (and, into the second file, the viewer's info panel), on a
// headless machine, and writes the screen as PNG for a person to look at.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "graph.h"
#include "headless_host.h"
#include "linked_images.h"
#include "machine.h"
#include "png_dump.h"

namespace {

using namespace pc;

// Fonts and driver are registered before InitGraph, which needs them linked in rather than loaded
// from disk. Driver 0 asks for detection, and the installed callback answers mode 4, the mode
// number the driver image carries for 1024 by 768 in 256 colours.
void StartGraphics() {
  RegisterBGIfont(GothicFontImage());
  RegisterBGIfont(SmallFontImage());
  RegisterBGIfont(ScriptFontImage());
  InstallUserDriver("SVGA256", [] { return std::int16_t{4}; });
  RegisterBGIdriver(Svga256DriverImage());
  std::int16_t driver = 0, mode = 0;
  InitGraph(driver, mode, "");
}

// Sets the style on every call, so no caller depends on the font used before it. The colour is
// left alone and stays whatever SetColor chose last.
void Text(int font, int size, int x, int y, std::string_view text) {
  SetTextStyle(font, HorizDir, size);
  OutTextXY(x, y, text);
}

void Label(int x, int y, std::string_view text) {
  SetColor(7);
  Text(DefaultFont, 0, x, y, text);
}

// The editor's logo, frames, legend and status boxes, the way its start-up draws them.
void EditorPanel() {
  SetColor(16);
  Rectangle(782, 0, 1023, 85);
  // Each text is drawn four times, one pixel further right each time, which thickens its upright
  // strokes.
  for (int i = 0; i < 4; ++i) {
    Text(ScriptFont, 7, 787 + i, 5, "Z");
    Text(ScriptFont, 7, 822 + i, 5, "E");
    Text(ScriptFont, 7, 861 + i, 5, "D");
    Text(ScriptFont, 7, 902 + i, -27, "cells");
    Text(ScriptFont, 5, 955 + i, 30, "2.3");
  }
  Text(SmallFont, 0, 907, 70, "Version");
  // Recolours every pixel in the box that is not background, the frame included, as a vertical
  // gradient: 32 + y / 6 gives 32 on rows 0..5 and 46 on rows 84 and 85. It reads the pixels back,
  // so it must come after the logo is drawn.
  for (int y = 0; y <= 85; ++y)
    for (int x = 782; x <= 1023; ++x)
      if (GetPixel(x, y) != 0) PutPixel(x, y, static_cast<std::uint8_t>(32 + y / 6));

  SetColor(9);
  const int frames[][4] = {{782, 100, 1023, 127}, {782, 130, 902, 157}, {903, 130, 1023, 157},
                           {903, 410, 961, 437},  {963, 410, 1023, 437}, {903, 440, 961, 467},
                           {963, 440, 1023, 467}, {903, 470, 961, 497},  {963, 470, 1023, 497},
                           {782, 410, 900, 767},  {903, 504, 1023, 767}};
  for (const auto& f : frames) Rectangle(f[0], f[1], f[2], f[3]);

  SetColor(34);
  const char* legend[] = {"N  New Pichure", "L  Load As",     "S  Save As",     "R  Save",
                          "E  Exit",        "F  Format",      "F1 Get Color",   "F2 ReChangeCol",
                          "F3 Line & Bar",  "F4 Fill Bar",    "F5 Paste",       "F6 Paste 90",
                          "F7 Paste 180",   "F8 Paste 270",   "F9 Cut Pichure", "-  Zoom (-)",
                          "+  Zoom (+)",    "Lk CurSpeed(-)", "Rk CurSpeed(+)", "Dk Color (-1)",
                          "Uk Color (+1)",  "PD Color (-24)", "PU Color (+24)"};
  // The bound must match the number of legend strings. The last one, i = 22, lands at y 415 + 330
  // = 745, inside the frame that ends at 767.
  for (int i = 0; i < 23; ++i) Text(SmallFont, 5, 788, 415 + 15 * i, legend[i]);

  // One row per colour: 0 at y 508 and 255 at y 763, which just fits the frame from 504 to 767.
  for (int c = 0; c < 256; ++c) {
    SetColor(static_cast<std::uint8_t>(c));
    Line(920, 508 + c, 1006, 508 + c);
  }

  SetColor(2);
  Text(GothicFont, 3, 786, 100, "WWWWWWWW.ZED");
  Text(GothicFont, 3, 786, 130, "240");
  Text(GothicFont, 3, 907, 130, "888");
  Text(GothicFont, 3, 907, 410, "888");
  Text(GothicFont, 3, 967, 410, "240");
  Text(GothicFont, 3, 907, 440, "255");
  // Bar paints with the fill style, not with the colour set for the text, so each swatch sets its
  // own.
  SetFillStyle(SolidFill, 200);
  Bar(967, 444, 1019, 463);
  Text(GothicFont, 3, 907, 470, "100");
  SetFillStyle(SolidFill, 100);
  Bar(967, 474, 1019, 493);
}

const std::string kAscii[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?@",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
    "abcdefghijklmnopqrstuvwxyz{|}~",
};
// Converted because the fonts are indexed by code page 866, one byte per letter, while the
// literals are UTF-8.
const std::string kCyrillic[] = {
    Utf8ToCp866("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"),
    Utf8ToCp866("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
};

// The glyph repertoire of one font at one size, a line per group.
int Repertoire(int font, int size, const char* name, int y, int lineHeight) {
  // Label leaves colour 7 behind, so the colour for the glyphs has to be set after it.
  Label(4, y + 2, name);
  SetColor(15);
  for (const std::string& line : kAscii) {
    Text(font, size, 76, y, line);
    y += lineHeight;
  }
  SetColor(14);
  for (const std::string& line : kCyrillic) {
    Text(font, size, 76, y, line);
    y += lineHeight;
  }
  // The next block's y: five lines and a gap of 4. Small 0 starts at 2 with lines of 12 and
  // returns 2 + 60 + 4 = 66.
  return y + 4;
}

// A running y stacks the blocks, so a larger line height moves everything below it. With the
// present heights y is 66, 145, 259 and 393 after the four repertoires and 541 at the bitmap
// lines.
void GlyphSheet() {
  int y = 2;
  y = Repertoire(SmallFont, 0, "Small 0", y, 12);
  y = Repertoire(SmallFont, 5, "Small 5", y, 15);
  y = Repertoire(GothicFont, 0, "Gothic 0", y, 22);
  y = Repertoire(GothicFont, 3, "Gothic 3", y, 26);

  Label(4, y + 2, "Gothic 1");
  SetColor(15);
  Text(GothicFont, 1, 76, y, "The Quick Brown Fox Jumps Over The Lazy Dog 0123456789");
  y += 28;

  Label(4, y + 2, "Script 5");
  SetColor(15);
  Text(ScriptFont, 5, 76, y, "ZEDcells 2.3 Version 0123456789");
  y += 44;
  Label(4, y + 2, "Script 7");
  SetColor(15);
  Text(ScriptFont, 7, 76, y, "ZED cells 2.3 Zed");
  y += 76;

  Label(4, y, "Bitmap 0, 1, 2");
  SetColor(15);
  for (int i = 0; i < 3; ++i) Text(DefaultFont, 0, 130, y + 10 * i, kAscii[i]);
  Text(DefaultFont, 1, 400, y, "Bitmap 1");
  Text(DefaultFont, 2, 400, y + 12, "Size 2");
}

// The viewer's info panel with long sample values.
void ViewerPanel() {
  SetFillStyle(SolidFill, 23);
  Bar(0, 0, 1023, 767);
  SetColor(22);
  Line(490, 10, 490, 757);
  SetColor(20);
  const char* lines[] = {"File name: C:\\PICTURES\\WWWWWWWW.ZED",
                         "Title:",
                         "Create date: 05/03/1996",
                         "Create time: 09:07:04",
                         "File size: 57646 bytes",
                         "Data size: 57600 bytes",
                         "Colors number: 256 colors",
                         "Used: 256 colors",
                         "Horizontal size: 240 pixels",
                         "Vertical size: 240 pixels"};
  for (int i = 0; i < 10; ++i) Text(GothicFont, 0, 500, 15 + 35 * i, lines[i]);
  // The "Title:" label stands at y 50 and the next line at 85; the title itself goes between them,
  // to the right of the label.
  Text(GothicFont, 1, 610, 62, "ZEDcells picture file (Version 2.3)");
  Text(GothicFont, 0, 500, 400, Utf8ToCp866("File name: C:\\КАРТИНЫ\\ЁЛКА.ZED"));
  SetColor(15);
  Text(DefaultFont, 0, 500, 740, "8 x 8 bitmap font, size 0: the viewer's credit line.");
}

// Each sheet gets its own host and machine, so no drawing state carries over from one to the next.
// The machine must outlive the run, because the PNG is taken from its screen afterwards. A nonzero
// exit code or an error text stops before the file is written.
bool Sheet(void (*draw)(), const std::string& path) {
  HeadlessHost host;
  Machine machine(host);
  const RunResult r = RunProgram(machine, [&] {
    StartGraphics();
    draw();
  });
  if (r.exitCode != 0 || !r.error.empty()) {
    std::fprintf(stderr, "zed_font_sheet: drawing failed: %s\n", r.error.c_str());
    return false;
  }
  if (!WriteScreenPng(machine.screen(), path)) {
    std::fprintf(stderr, "zed_font_sheet: %s cannot be written\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Exits with 2 for a wrong argument count and 1 when a sheet fails. A failed first sheet skips the
// second; a failed second leaves the first file in place.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zed_font_sheet EDITOR.png [VIEWER.png]\n");
    return 2;
  }
  if (!Sheet([] { GlyphSheet(); EditorPanel(); }, argv[1])) return 1;
  if (argc == 3 && !Sheet(ViewerPanel, argv[2])) return 1;
  return 0;
}
