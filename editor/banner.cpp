/*
 * Writes the framed start-up text to the console and, when graphics cannot start, one error line
 * before ending the program. The frame's lines are joined from single border bytes and an inner
 * part of fixed width.
 */
#include "editor/banner.h"

#include <string>

#include "pc/console.h"
#include "pc/graph.h"
#include "pc/machine.h"

namespace zed::editor {
namespace {

// Box-drawing bytes of the DOS console code page.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4', kVertical = '\xB3', kTeeRight = '\xC3', kTeeLeft = '\xB4';

constexpr int kInnerWidth = 53;

// Neither pads nor cuts, so `inner` must be exactly kInnerWidth characters for the right edge to
// line up.
std::string Framed(std::string_view inner) {
  std::string line(1, kVertical);
  line += inner;
  line += kVertical;
  return line;
}

// The text must not exceed kInnerWidth, because the unsigned subtraction would wrap to a huge
// count. The 33-character title gets 10 spaces on each side; an odd remainder puts the extra space
// on the right.
std::string Centred(std::string_view text) {
  const std::size_t left = (kInnerWidth - text.size()) / 2;
  const std::size_t right = kInnerWidth - text.size() - left;
  return Framed(std::string(left, ' ') + std::string(text) + std::string(right, ' '));
}

}  // namespace

void PrintBanner() {
  pc::WriteLine();
  pc::WriteLine(kTopLeft + std::string(kInnerWidth, kHorizontal) + kTopRight);
  pc::WriteLine(Centred("ZEDcells 2.3  Cell picture editor"));
  pc::WriteLine(kTeeRight + std::string(kInnerWidth, '-') + kTeeLeft);
  pc::WriteLine(Framed("  Demand:          SuperVGA 1Mb 1024x768 256 Colors  "));
  pc::WriteLine(Framed("                         Microsoft Two Button Mouse  "));
  pc::WriteLine(kBottomLeft + std::string(kInnerWidth, kHorizontal) + kBottomRight);
  pc::WriteLine();
}

void StartupFail(std::string_view message) {
  std::string line(message);
  line += ": ";
  line += pc::GraphErrorMsg(pc::GraphResult());
  pc::WriteLine(line);
  pc::Halt(0);
}

}  // namespace zed::editor
