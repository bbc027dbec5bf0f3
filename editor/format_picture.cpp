#include "editor/format_picture.h"

#include "editor/announcements.h"
#include "editor/entry_fields.h"
#include "editor/file_command_steps.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "textutil/textutil.h"

namespace zed::editor {

void FormatPicture(EditorState& s) {
  // Each value is drawn again in colour 2 over its echo, without clearing: typed with leading
  // zeros, the echo stays partly visible until the box is next cleared.
  AnnounceCommand("Format: type the width, 1 to 240, then Enter");
  s.PicWidth = ReadSizeField(s, kWidthText.x, kWidthInterior, s.PicWidth);
  pc::SetColor(kStatusColor);
  pc::OutTextXY(kWidthText.x, kWidthText.y, textutil::NumberToText(s.PicWidth));
  AnnounceCommand("Now the height, 1 to 240, then Enter");
  s.PicHeight = ReadSizeField(s, kHeightText.x, kHeightInterior, s.PicHeight);
  pc::SetColor(kStatusColor);
  pc::OutTextXY(kHeightText.x, kHeightText.y, textutil::NumberToText(s.PicHeight));
  // No cell changes: cells outside a smaller picture come back when it is made larger again.
  RecomputeGeometry(s);
  ShowResizedPicture(s);
  AnnounceCommand("The picture is " + SpokenSize(s.PicWidth, s.PicHeight));
}

}  // namespace zed::editor
