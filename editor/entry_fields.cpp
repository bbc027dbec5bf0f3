#include "editor/entry_fields.h"

#include "editor/name_box.h"
#include "editor/rendering.h"
#include "pc/graph.h"
#include "pc/keyboard.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::size_t kNameLimit = 8;
constexpr std::size_t kSizeLimit = 3;

// A key for a field. A key without a character arrives as 0 and its scan code; the scan code is
// read too so that it never counts as a character (Left is 75, the code of "K").
std::uint8_t ReadFieldKey() {
  const auto key = static_cast<std::uint8_t>(pc::ReadKey());
  if (key == 0) pc::ReadKey();
  return key;
}

bool IsNameKey(std::uint8_t k) {
  return k == '-' || k == '^' || k == '_' || k == '`' || (k >= 35 && k <= 39) ||
         (k >= '0' && k <= '9') || (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z');
}

bool IsDigitKey(std::uint8_t k) { return k >= '0' && k <= '9'; }

// Latin letters only: the field takes no other letters to upper-case.
char UpCaseLatin(std::uint8_t k) {
  return static_cast<char>(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
}

// Backspace: one character off, the box cleared and the rest drawn again.
void CutLastCharacter(std::string& text, const pc::PixelRect& inner, Point at) {
  text.pop_back();
  FillBox(inner);
  pc::OutTextXY(at.x, at.y, text);
}

}  // namespace

std::optional<std::string> ReadNameField(EditorState& s) {
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kNameInterior);
  pc::SetColor(kTypingColor);
  std::string name;
  for (;;) {
    s.LastKey = ReadFieldKey();
    if (name.size() < kNameLimit && IsNameKey(s.LastKey)) {
      name += UpCaseLatin(s.LastKey);
      // What was drawn before is a prefix of this text, drawn over with the same pixels.
      pc::OutTextXY(kNameText.x, kNameText.y, name);
    }
    if (!name.empty() && s.LastKey == kBackspace) CutLastCharacter(name, kNameInterior, kNameText);
    if (s.LastKey == kEsc) {
      FillBox(kNameInterior);
      pc::SetColor(kStatusColor);
      pc::OutTextXY(kNameText.x, kNameText.y, NameBoxText(s.FileName));
      return std::nullopt;
    }
    if (s.LastKey == kEnter) return name;
  }
}

std::uint8_t ReadSizeField(EditorState& s, int x, const pc::PixelRect& inner,
                           std::uint8_t current) {
  const Point at{x, kWidthText.y};
  pc::SetFillStyle(pc::SolidFill, kBackground);
  pc::SetColor(kTypingColor);
  std::string digits = textutil::NumberToText(current);
  // Over the same number in colour 2, which this recolours.
  pc::OutTextXY(at.x, at.y, digits);
  for (;;) {
    s.LastKey = ReadFieldKey();
    if (digits.size() < kSizeLimit && IsDigitKey(s.LastKey)) {
      digits += static_cast<char>(s.LastKey);
      pc::OutTextXY(at.x, at.y, digits);
    }
    if (!digits.empty() && s.LastKey == kBackspace) CutLastCharacter(digits, inner, at);
    const auto v = static_cast<std::int16_t>(textutil::TextToNumber(digits).value);
    if (s.LastKey == kEnter && v >= 1 && v <= picture::kMaxSide) return static_cast<std::uint8_t>(v);
  }
}

}  // namespace zed::editor
