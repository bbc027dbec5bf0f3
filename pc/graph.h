#pragma once
// The graphics library the programs draw with: one 1024 x 768 x 256 mode, stroked fonts and a
// bitmap font, all linked in. Coordinates are screen pixels, both corners of a rectangle
// included; whatever falls off the screen is clipped.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/pixel_rect.h"

namespace pc {

// GraphResult codes.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grFontNotFound = -8;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

inline constexpr int SolidFill = 1;
inline constexpr int HorizDir = 0;
inline constexpr int DefaultFont = 0;
inline constexpr int SmallFont = 2;
inline constexpr int GothicFont = 4;
inline constexpr int ScriptFont = 5;

// The mode the SVGA256 driver offers: 1024 x 768 x 256.
inline constexpr std::int16_t kSvga256Mode1024 = 4;

// A driver's autodetection: the mode to enter, or a negative value when its hardware is absent.
using DetectFunction = std::int16_t (*)();

// Makes a driver known to autodetection; returns its driver number.
int InstallUserDriver(std::string_view name, DetectFunction detect);
// Negative on failure (-4 for a damaged driver image, -13 for a damaged font image).
int RegisterBGIdriver(std::span<const std::uint8_t> image);
int RegisterBGIfont(std::span<const std::uint8_t> image);

// driver 0 autodetects. Afterwards all pixels are 0, colour 255, solid fill 255, font 0 size 1.
void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
int GraphResult();
std::string GraphErrorMsg(int code);
void CloseGraph();

void SetColor(std::uint8_t color);
void SetFillStyle(int pattern, std::uint8_t color);
void Bar(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, std::uint8_t color);
std::uint8_t GetPixel(int x, int y);
void SetTextStyle(int font, int direction, int size);
// Copies one row of colour indices to the screen from (x, y) rightwards, clipped: an image one
// pixel high put in place. Lets a program that composes whole rows (a grid of thousands of cells)
// draw them without a call per cell.
void PutImageRow(int x, int y, std::span<const std::uint8_t> pixels);
// The counterpart: reads pixels.size() colour indices from (x, y) rightwards; pixels off the
// screen read as 0.
void GetImageRow(int x, int y, std::span<std::uint8_t> pixels);
// PutImageRow through a stencil onto `rows` screen rows from y down: where keep[i] is non-zero
// the screen's pixel stays. One pass over the rows, for a program that repaints the cells of a
// row of cells between lines already drawn. keep must be as long as pixels.
void PutImageRowsKeeping(int x, int y, int rows, std::span<const std::uint8_t> pixels,
                         std::span<const std::uint8_t> keep);
void OutTextXY(int x, int y, std::string_view text);
// The pixels OutTextXY(x, y, text) would set in the current font and size, before any clipping
// at the screen's edge: the ink, not the character cells. Empty when it sets none.
PixelRect TextInkBox(int x, int y, std::string_view text);

}  // namespace pc
