#pragma once
// Running one editor command directly on a prepared state: the screen as the editor shows it
// when a key reaches the dispatch (the picture with its grid, the preview, the cursor outline),
// the mouse driver reset with the picture's range and the mouse resting on the cursor cell.
#include <functional>

#include "editor/rendering.h"
#include "editor/view_geometry.h"
#include "pc/mouse_driver.h"
#include "tests/editor/editor_run.h"
#include "tests/editor/editor_test_support.h"

namespace editor_test {

// A script whose first step puts the mouse on the cursor cell; append what the user does next.
inline pc::InputScript ScriptFromCursor(const zed::editor::EditorState& s) {
  pc::InputScript script;
  script.MoveTo(CellCenter(s.CursorX, s.MouseStep), CellCenter(s.CursorY, s.MouseStep));
  return script;
}

// Runs `command` on `s` with the rig's script (made with ScriptFromCursor). The run ends when
// the command returns, or mid-command when the script is used up.
inline pc::RunResult RunCommand(testing_support::Rig& rig, zed::editor::EditorState& s,
                                const std::function<void()>& command) {
  return rig.Run([&] {
    RegisterEditorFonts();
    pc::StartSvgaGraphics();
    s.MouseRegs.AX = 0;
    pc::Int33(s.MouseRegs);
    zed::editor::SetMouseRange(s, s.MouseRegs);
    s.MouseRegs.AX = 3;
    pc::Int33(s.MouseRegs);  // takes the script's first step: the mouse onto the cursor cell
    zed::editor::DrawEditArea(s, zed::editor::EditAreaMode::Whole);
    zed::editor::DrawPreview(s);
    zed::editor::DrawCursor(s);
    zed::editor::ShowCellStatus(s);
    command();
  });
}

}  // namespace editor_test
