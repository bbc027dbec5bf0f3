/*
 * Puts the name, the size and the resized picture on screen from what EditorState already holds,
 * so callers store new values first, and reports failures by announcement, tone or standard error.
 */
#include "editor/file_command_steps.h"

#include <string>

#include "codepage/codepage.h"
#include "editor/announcements.h"
#include "editor/name_box.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/desktop.h"
#include "pc/graph.h"
#include "pc/speaker.h"
#include "textutil/textutil.h"

namespace zed::editor {

void FailureBeep(std::string_view words) {
  AnnounceFailure(words);
  pc::Sound(500);
  // The tone sounds until NoSound, so this wait sets its length and holds up the caller.
  pc::Delay(300);
  pc::NoSound();
}

void DrawFileName(const EditorState& s) {
  pc::SetColor(kStatusColor);
  pc::SetTextStyle(pc::GothicFont, pc::HorizDir, kStatusTextSize);
  pc::OutTextXY(kNameText.x, kNameText.y, NameBoxText(s.FileName));
  ShowTitle(s);
}

void ReportStartupFile(std::string_view program, std::string_view name, std::string_view why) {
  std::string line(program);
  line += ": ";
  // Only the name is converted; the other two parts are appended as they come.
  line += pc::Cp866ToUtf8(name);
  line += ": ";
  line += why;
  pc::WriteErrorLine(line);
}

void ShowTitle(const EditorState& s) { pc::SetWindowTitle(PictureTitle(s.FileName, s.GivenName)); }

void ShowFileNameAgain(const EditorState& s) {
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kNameInterior);
  DrawFileName(s);
}

void ShowPictureSize(const EditorState& s) {
  pc::SetFillStyle(pc::SolidFill, kBackground);
  FillBox(kWidthInterior);
  FillBox(kHeightInterior);
  pc::SetColor(kStatusColor);
  // No text style is set here: the digits use the one in force, which on a load DrawFileName has
  // just set.
  pc::OutTextXY(kWidthText.x, kWidthText.y, textutil::NumberToText(s.PicWidth));
  pc::OutTextXY(kHeightText.x, kHeightText.y, textutil::NumberToText(s.PicHeight));
}

void ShowResizedPicture(EditorState& s) {
  DrawEditArea(s, EditAreaMode::Whole);
  DrawPreview(s);
  // Comes before the outline is drawn: when a width shrinks from 200 to 100, a cursor at column
  // 150 would lie outside the picture.
  ClampCursor(s);
  SetMouseRange(s, s.MouseRegs);
  DrawCursor(s);
  ShowCellStatus(s);
}

}  // namespace zed::editor
