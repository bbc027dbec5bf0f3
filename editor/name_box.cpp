#include "editor/name_box.h"

#include "codepage/codepage.h"
#include "dos/dos_path.h"
#include "editor/screen_layout.h"
#include "pc/graph.h"
#include "textutil/textutil.h"

namespace zed::editor {
namespace {

bool InsideNameBox(const pc::PixelRect& ink) {
  return ink.Empty() || (ink.x1 >= kNameInterior.x1 && ink.x2 <= kNameInterior.x2 &&
                         ink.y1 >= kNameInterior.y1 && ink.y2 <= kNameInterior.y2);
}

}  // namespace

std::string NameBoxText(std::string_view fileName) {
  const std::string_view own = pc::DosFileOwnName(fileName);
  // Glyphs only ever add ink to the right, so the first one that does not fit ends the text.
  // A glyph that reaches above or below the box (no name character does in the status font,
  // but the font is data) ends it too rather than being drawn over the frame.
  std::string shown;
  for (char c : own) {
    shown += c;
    if (!InsideNameBox(pc::TextInkBox(kNameText.x, kNameText.y, shown))) {
      shown.pop_back();
      break;
    }
  }
  return shown;
}

std::string PictureTitle(std::string_view fileName, std::string_view givenName) {
  if (fileName.empty()) return "ZEDcells";
  const std::string_view name = textutil::UpperCase866(givenName) == fileName ? givenName : fileName;
  return "ZEDcells - " + pc::Cp866ToUtf8(name);
}

}  // namespace zed::editor
