#include "editor/key_commands.h"

#include "editor/color_view_keys.h"
#include "editor/cut_to_clipboard.h"
#include "editor/format_picture.h"
#include "editor/load_picture.h"
#include "editor/paste_clipboard.h"
#include "editor/rectangle_tools.h"
#include "editor/save_picture.h"
#include "editor/startup.h"
#include "editor/undo_redo.h"

namespace zed::editor {
namespace {

// A paste whose clipboard file cannot be opened has beeped: nothing more is drawn.
KeyThen Paste(EditorState& s, PasteMode mode) {
  return PasteClipboard(s, mode) ? KeyThen::NextTest : KeyThen::TopOfEditLoop;
}

}  // namespace

KeyThen RunLoadAs(EditorState& s) {
  LoadAs(s);
  return KeyThen::TopOfEditLoop;
}

// After a saved name LastKey is Enter, which no later test takes.
KeyThen RunSaveAs(EditorState& s) {
  return SaveAs(s) ? KeyThen::NextTest : KeyThen::TopOfEditLoop;
}

// An untitled picture has no file to save to: the key does nothing.
KeyThen RunSave(EditorState& s) {
  if (s.FileName.empty()) return KeyThen::NextTest;
  return SaveWithBackup(s) ? KeyThen::NextTest : KeyThen::TopOfEditLoop;
}

KeyThen RunZoomOut(EditorState& s) {
  ZoomPreview(s, -1);
  return KeyThen::NextTest;
}

KeyThen RunZoomIn(EditorState& s) {
  ZoomPreview(s, +1);
  return KeyThen::NextTest;
}

// Ends with LastKey = Enter, as Save As does.
KeyThen RunFormat(EditorState& s) {
  FormatPicture(s);
  return KeyThen::NextTest;
}

KeyThen RunNewPicture(EditorState&) { return KeyThen::NewPictureCycle; }

KeyThen RunExit(EditorState& s) { ExitSequence(s); }

// With nothing to undo or redo, nothing at all happens.
KeyThen RunUndo(EditorState& s) {
  return UndoStep(s) ? KeyThen::FinishDispatch : KeyThen::TopOfEditLoop;
}

KeyThen RunRedo(EditorState& s) {
  return RedoStep(s) ? KeyThen::FinishDispatch : KeyThen::TopOfEditLoop;
}

KeyThen RunColorDown(EditorState& s) {
  StepColor(s, +1);
  return KeyThen::NextTest;
}

KeyThen RunColorDownPage(EditorState& s) {
  StepColor(s, +24);
  return KeyThen::NextTest;
}

KeyThen RunColorUp(EditorState& s) {
  StepColor(s, -1);
  return KeyThen::NextTest;
}

KeyThen RunColorUpPage(EditorState& s) {
  StepColor(s, -24);
  return KeyThen::NextTest;
}

KeyThen RunSlowerCursor(EditorState& s) {
  ChangeMouseStep(s, +1);
  return KeyThen::NextTest;
}

KeyThen RunFasterCursor(EditorState& s) {
  ChangeMouseStep(s, -1);
  return KeyThen::NextTest;
}

// A key that cancels a selection runs no command of its own, even when its code is that of a
// later test: what the user pressed to get out must not start something else.
KeyThen RunCut(EditorState& s) {
  return CutToClipboard(s) ? KeyThen::NextTest : KeyThen::FinishDispatch;
}

KeyThen RunPaste(EditorState& s) { return Paste(s, PasteMode::Paste); }
KeyThen RunPaste90(EditorState& s) { return Paste(s, PasteMode::Paste90); }
KeyThen RunPaste180(EditorState& s) { return Paste(s, PasteMode::Paste180); }
KeyThen RunPaste270(EditorState& s) { return Paste(s, PasteMode::Paste270); }

KeyThen RunLineAndBar(EditorState& s) {
  return LineAndBar(s) ? KeyThen::NextTest : KeyThen::FinishDispatch;
}

KeyThen RunReChangeCol(EditorState& s) {
  ReChangeCol(s);
  return KeyThen::NextTest;
}

KeyThen RunGetColor(EditorState& s) {
  GetColor(s);
  return KeyThen::NextTest;
}

KeyThen RunFillBar(EditorState& s) {
  FillBar(s);
  return KeyThen::NextTest;
}

}  // namespace zed::editor
