#pragma once
// The editor's commands as the key table (key_bindings.h) runs them: each does what its key
// asks, conditions included, and says how the key tests go on afterwards.
#include <cstdint>

#include "editor/editor_state.h"

namespace zed::editor {

// How the key tests go on after a command.
enum class KeyThen : std::uint8_t {
  NextTest,         // the following tests run on LastKey as the command left it
  FinishDispatch,   // the common end: cursor outline and cell status drawn again
  TopOfEditLoop,    // straight back to polling, nothing more drawn
  NewPictureCycle,  // a new picture
};

KeyThen RunLoadAs(EditorState& s);
KeyThen RunSaveAs(EditorState& s);
KeyThen RunSave(EditorState& s);
KeyThen RunZoomOut(EditorState& s);
KeyThen RunZoomIn(EditorState& s);
KeyThen RunFormat(EditorState& s);
KeyThen RunNewPicture(EditorState& s);
KeyThen RunExit(EditorState& s);
KeyThen RunUndo(EditorState& s);
KeyThen RunRedo(EditorState& s);

KeyThen RunColorDown(EditorState& s);
KeyThen RunColorDownPage(EditorState& s);
KeyThen RunColorUp(EditorState& s);
KeyThen RunColorUpPage(EditorState& s);
KeyThen RunSlowerCursor(EditorState& s);
KeyThen RunFasterCursor(EditorState& s);
KeyThen RunCut(EditorState& s);
KeyThen RunPaste(EditorState& s);
KeyThen RunPaste90(EditorState& s);
KeyThen RunPaste180(EditorState& s);
KeyThen RunPaste270(EditorState& s);
KeyThen RunLineAndBar(EditorState& s);
KeyThen RunReChangeCol(EditorState& s);
KeyThen RunGetColor(EditorState& s);
KeyThen RunFillBar(EditorState& s);

}  // namespace zed::editor
