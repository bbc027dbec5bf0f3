#pragma once
// The editor's screen map: fixed colours, the edit area and the preview, the boxes of the info
// panel and where their text goes. Every rectangle of the screen is named here.
#include <cstdint>

#include "pc/pixel_rect.h"

namespace zed::editor {

// Colour roles.
inline constexpr std::uint8_t kBackground = 0;
inline constexpr std::uint8_t kStatusColor = 2;
inline constexpr std::uint8_t kFrameColor = 9;
inline constexpr std::uint8_t kTypingColor = 10;
inline constexpr std::uint8_t kMarkerColor = 15;
inline constexpr std::uint8_t kLogoColor = 16;
inline constexpr std::uint8_t GridColor = 22;
inline constexpr std::uint8_t CursorColor = 30;
inline constexpr std::uint8_t kLogoGradientFirst = 32;
inline constexpr std::uint8_t kLegendColor = 34;

// The square the picture is drawn in with its grid, and the preview beside it.
inline constexpr int kEditAreaLast = 767;        // x and y 0..767
inline constexpr int kPreviewLeft = 783;         // x 783..1023
inline constexpr int kPreviewTop = 161;          // y 161..401
inline constexpr int kPreviewRight = 1023;
inline constexpr int kPreviewBottom = 401;
inline constexpr int kPreviewSide = 240;         // pixels the picture may cover

// Frames, in the order the start-up draws them.
inline constexpr pc::PixelRect kNameBox{782, 100, 1023, 127};
inline constexpr pc::PixelRect kWidthBox{782, 130, 902, 157};
inline constexpr pc::PixelRect kHeightBox{903, 130, 1023, 157};
inline constexpr pc::PixelRect kColumnBox{903, 410, 961, 437};
inline constexpr pc::PixelRect kRowBox{963, 410, 1023, 437};
inline constexpr pc::PixelRect kCellColorBox{903, 440, 961, 467};
inline constexpr pc::PixelRect kCellSwatchBox{963, 440, 1023, 467};
inline constexpr pc::PixelRect kColorBox{903, 470, 961, 497};
inline constexpr pc::PixelRect kColorSwatchBox{963, 470, 1023, 497};
inline constexpr pc::PixelRect kLegendBox{782, 410, 900, 767};
inline constexpr pc::PixelRect kPaletteBox{903, 504, 1023, 767};
inline constexpr pc::PixelRect kLogoBox{782, 0, 1023, 85};

// The name and size boxes with whatever their texts reach beyond the frames: the band between
// the logo and the preview.
inline constexpr pc::PixelRect kBoxesBand{kNameBox.x1, kLogoBox.y2 + 1, kNameBox.x2, kPreviewTop - 1};

// What is cleared before a box is drawn again.
inline constexpr pc::PixelRect kNameInterior{783, 101, 1022, 126};
inline constexpr pc::PixelRect kWidthInterior{783, 131, 901, 156};
inline constexpr pc::PixelRect kHeightInterior{904, 131, 1022, 156};
inline constexpr pc::PixelRect kColumnInterior{908, 416, 950, 431};
inline constexpr pc::PixelRect kRowInterior{968, 416, 1010, 431};
inline constexpr pc::PixelRect kCellColorInterior{908, 446, 950, 461};
inline constexpr pc::PixelRect kCellSwatch{967, 444, 1019, 463};
inline constexpr pc::PixelRect kColorInterior{908, 476, 950, 491};
inline constexpr pc::PixelRect kColorSwatch{967, 474, 1019, 493};
inline constexpr pc::PixelRect kLeftMarkerColumn{907, 505, 917, 766};
inline constexpr pc::PixelRect kRightMarkerColumn{1009, 505, 1019, 766};

// Top-left corners of the texts.
struct Point {
  int x, y;
};
inline constexpr Point kNameText{786, 100};
inline constexpr Point kWidthText{786, 130};
inline constexpr Point kHeightText{907, 130};
inline constexpr Point kColumnText{907, 410};
inline constexpr Point kRowText{967, 410};
inline constexpr Point kCellColorText{907, 440};
inline constexpr Point kColorText{907, 470};
// The legend's first line; each next one kLegendLineStep lower.
inline constexpr Point kLegendText{788, 415};
inline constexpr int kLegendLineStep = 15;

// The palette strip: colour c is the line x 920..1006 on row 508 + c.
inline constexpr int kPaletteLeft = 920;
inline constexpr int kPaletteRight = 1006;
inline constexpr int kPaletteTop = 508;

// The status text style.
inline constexpr int kStatusTextSize = 3;

}  // namespace zed::editor
