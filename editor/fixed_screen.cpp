#include "editor/fixed_screen.h"

#include "editor/key_bindings.h"
#include "editor/screen_layout.h"
#include "pc/graph.h"

namespace zed::editor {
namespace {

void Frame(const pc::PixelRect& b) { pc::Rectangle(b.x1, b.y1, b.x2, b.y2); }

// Each non-black pixel of the logo box takes the colour of its row: six rows per colour from 32.
void RecolourLogo() {
  for (int y = kLogoBox.y1; y <= kLogoBox.y2; ++y) {
    const auto color = static_cast<std::uint8_t>(kLogoGradientFirst + static_cast<int>(y / 3.0 / 2.0));
    for (int x = kLogoBox.x1; x <= kLogoBox.x2; ++x)
      if (pc::GetPixel(x, y) != 0) pc::PutPixel(x, y, color);
  }
}

}  // namespace

void DrawLogo() {
  pc::SetColor(kLogoColor);
  Frame(kLogoBox);
  // Four passes, each one pixel further right, thicken the strokes.
  for (int i = 0; i <= 3; ++i) {
    pc::SetTextStyle(pc::ScriptFont, pc::HorizDir, 7);
    pc::OutTextXY(787 + i, 5, "Z");
    pc::OutTextXY(822 + i, 5, "E");
    pc::OutTextXY(861 + i, 5, "D");
    pc::OutTextXY(902 + i, -27, "cells");  // its upper part lies above the screen
    pc::SetTextStyle(pc::ScriptFont, pc::HorizDir, 5);
    pc::OutTextXY(955 + i, 30, "2.3");
  }
  pc::SetTextStyle(pc::SmallFont, pc::HorizDir, 0);
  pc::OutTextXY(907, 70, "Version");
  RecolourLogo();
}

void DrawFrames() {
  pc::SetColor(kFrameColor);
  for (const pc::PixelRect& b : {kNameBox, kWidthBox, kHeightBox, kColumnBox, kRowBox,
                                 kCellColorBox, kCellSwatchBox, kColorBox, kColorSwatchBox,
                                 kLegendBox, kPaletteBox})
    Frame(b);
}

void DrawLegend() {
  pc::SetColor(kLegendColor);
  pc::SetTextStyle(pc::SmallFont, pc::HorizDir, 5);
  int y = kLegendText.y;
  for (const char* text : LegendLines()) {
    pc::OutTextXY(kLegendText.x, y, text);
    y += kLegendLineStep;
  }
}

void DrawPaletteStrip() {
  for (int c = 0; c <= 255; ++c) {
    pc::SetColor(static_cast<std::uint8_t>(c));
    pc::Line(kPaletteLeft, kPaletteTop + c, kPaletteRight, kPaletteTop + c);
  }
}

}  // namespace zed::editor
