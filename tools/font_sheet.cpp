// zed_font_sheet FONTS.png [VIEWER.png]
// Draws every font at the sizes the programs use (and, into the second file, the viewer's info
// panel with long sample values) on a headless machine, and writes the screen as PNG for a
// person to look at. The editor's own screen comes from zedcells_screen_dump.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/codepage.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_dump.h"
#include "pc/graph.h"
#include "pc/graphics_start.h"
#include "pc/machine.h"

namespace {

using namespace pc;

// Runs inside the program started by Sheet, before its draw function. The linked fonts are
// registered first, so they are there by the time graphics mode starts.
void StartGraphics() {
  RegisterLinkedFonts();
  StartSvgaGraphics();
}

// Sets font and size on every call, so no text depends on the style left by an earlier one. The
// colour is the caller's: whichever SetColor came last applies.
void Text(int font, int size, int x, int y, std::string_view text) {
  SetTextStyle(font, HorizDir, size);
  OutTextXY(x, y, text);
}

// Leaves colour 7 and the bitmap font current, so callers set their own colour again after a
// label.
void Label(int x, int y, std::string_view text) {
  SetColor(7);
  Text(DefaultFont, 0, x, y, text);
}

// GlyphSheet also draws these by index 0 to 2, so at least three entries must stay.
const std::string kAscii[] = {
    " !\"#$%&'()*+,-./0123456789:;<=>?@",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`",
    "abcdefghijklmnopqrstuvwxyz{|}~",
};
// Converted because the fonts are drawn from single-byte code-page-866 text, while these literals
// are UTF-8.
const std::string kCyrillic[] = {
    Utf8ToCp866("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"),
    Utf8ToCp866("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
};

// The glyph repertoire of one font at one size, a line per group.
int Repertoire(int font, int size, const char* name, int y, int lineHeight) {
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
  // The next free y, with a gap of 4. Small 0 starts at 2 and draws five lines of 12, so it
  // returns 2 + 60 + 4 = 66.
  return y + 4;
}

// Each block starts where the one above ended, so a changed line height moves all below it. The
// four repertoires end at 66, 145, 259 and 393; the bitmap lines then start at 541.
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
  // Fills the whole 1024 x 768 area first, since later drawing goes on top of it.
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
  // Positions repeat those of the viewer's PanelLines and DrawTitle, so a change there has to be
  // made here too. The tenth line lands at 15 + 35 * 9 = 330.
  for (int i = 0; i < 10; ++i) Text(GothicFont, 0, 500, 15 + 35 * i, lines[i]);
  Text(GothicFont, 1, 610, 62, "ZEDcells picture file (Version 2.3)");
  Text(GothicFont, 0, 500, 400, Utf8ToCp866("File name: C:\\КАРТИНЫ\\ЁЛКА.ZED"));
  SetColor(15);
  Text(DefaultFont, 0, 500, 740, "8 x 8 bitmap font, size 0: the viewer's credit line.");
}

// Each sheet gets a fresh host and machine, so nothing drawn for one shows in the other. The
// screen is read after the run ends, while the machine still exists.
bool Sheet(void (*draw)(), const std::string& path) {
  HeadlessHost host;
  Machine machine(host);
  const RunResult r = RunProgram(machine, [&] {
    StartGraphics();
    draw();
  });
  // A non-zero exit code or an error text alone counts as failure, and no PNG is written then.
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

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: zed_font_sheet FONTS.png [VIEWER.png]\n");
    return 2;
  }
  if (!Sheet(GlyphSheet, argv[1])) return 1;
  // The first file is already written by now and stays even when this one fails.
  if (argc == 3 && !Sheet(ViewerPanel, argv[2])) return 1;
  return 0;
}
