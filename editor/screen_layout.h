#pragma once
// The editor's screen map: fixed colours, the boxes of the info panel and where their text goes.
#include <cstdint>

namespace zed {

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

struct Box {
  int x1, y1, x2, y2;
};

// Frames, in the order the start-up draws them.
inline constexpr Box kNameBox{782, 100, 1023, 127};
inline constexpr Box kWidthBox{782, 130, 902, 157};
inline constexpr Box kHeightBox{903, 130, 1023, 157};
inline constexpr Box kColumnBox{903, 410, 961, 437};
inline constexpr Box kRowBox{963, 410, 1023, 437};
inline constexpr Box kCellColorBox{903, 440, 961, 467};
inline constexpr Box kCellSwatchBox{963, 440, 1023, 467};
inline constexpr Box kColorBox{903, 470, 961, 497};
inline constexpr Box kColorSwatchBox{963, 470, 1023, 497};
inline constexpr Box kLegendBox{782, 410, 900, 767};
inline constexpr Box kPaletteBox{903, 504, 1023, 767};
inline constexpr Box kLogoBox{782, 0, 1023, 85};

// What is cleared before a box is drawn again.
inline constexpr Box kNameInterior{783, 101, 1022, 126};
inline constexpr Box kWidthInterior{783, 131, 901, 156};
inline constexpr Box kHeightInterior{904, 131, 1022, 156};
inline constexpr Box kColumnInterior{908, 416, 950, 431};
inline constexpr Box kRowInterior{968, 416, 1010, 431};
inline constexpr Box kCellColorInterior{908, 446, 950, 461};
inline constexpr Box kCellSwatch{967, 444, 1019, 463};
inline constexpr Box kColorInterior{908, 476, 950, 491};
inline constexpr Box kColorSwatch{967, 474, 1019, 493};
inline constexpr Box kLeftMarkerColumn{907, 505, 917, 766};
inline constexpr Box kRightMarkerColumn{1009, 505, 1019, 766};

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

// The palette strip: colour c is the line x 920..1006 on row 508 + c.
inline constexpr int kPaletteLeft = 920;
inline constexpr int kPaletteRight = 1006;
inline constexpr int kPaletteTop = 508;

// The status text style.
inline constexpr int kStatusTextSize = 3;

}  // namespace zed
