#include "editor/new_picture.h"

#include "editor/announcements.h"
#include "editor/edit_loop.h"
#include "editor/file_command_steps.h"
#include "editor/load_picture.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"
#include "textutil/textutil.h"

namespace zed::editor {

void NewPicture(EditorState& s) {
  s.FileName.clear();
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kWidthInterior);
  FillBox(kHeightInterior);
  FillBox(kNameInterior);
  // The whole grid, whatever the size: cells outside the picture must not come back when it is
  // made larger.
  for (int x = 1; x <= picture::kMaxSide; ++x)
    for (int y = 1; y <= picture::kMaxSide; ++y) s.PictureGrid[x][y] = 0;
  pc::SetColor(kStatusColor);
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, kStatusTextSize);
  pc::OutTextXY(kNameText.x, kNameText.y, "(Untitled)");
  ShowTitle(s);
  pc::OutTextXY(kWidthText.x, kWidthText.y, textutil::NumberToText(s.PicWidth));
  pc::OutTextXY(kHeightText.x, kHeightText.y, textutil::NumberToText(s.PicHeight));
  RecomputeGeometry(s);
  // In the first cycle of a run started with a picture name, the start-up load draws the edit
  // area instead.
  const bool loadsStartupFile = s.Startup.kind != StartupPicture::Kind::None;
  if (!loadsStartupFile) DrawEditArea(s, EditAreaMode::Whole);
  ClampCursor(s);
  DrawCursor(s);
  DrawPreview(s);
  ShowCellStatus(s);
  SetMouseRange(s, s.MouseRegs);
  // Ends at the top of the editing loop like this cycle does. The command line's picture is
  // loaded once: a later New starts an empty picture.
  if (loadsStartupFile) {
    LoadStartupFile(s);
    s.Startup = {};
    return;
  }
  AnnounceCommand("New picture, " + SpokenSize(s.PicWidth, s.PicHeight));
}

void RunPictureCycles(EditorState& s) {
  for (;;) {
    NewPicture(s);
    EditLoop(s);
  }
}

}  // namespace zed::editor
