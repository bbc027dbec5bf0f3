#pragma once
// Single-key commands that act at once: take, replace and step the current colour, change how
// far the mouse moves per cell, and zoom the preview.
#include "editor/editor_state.h"

namespace zed::editor {

// The cursor cell's colour becomes the current colour.
void GetColor(EditorState& s);
// Every cell of the cursor cell's colour gets the current colour; both views are repainted.
void ReChangeCol(EditorState& s);
// The current colour moves by `step`, wrapping modulo 256.
void StepColor(EditorState& s, int step);
// MouseStep + 1 while it is below both picture sides, MouseStep - 1 while it is above 2; the
// mouse range follows a change.
void ChangeMouseStep(EditorState& s, int delta);
// PreviewScale + 1 up to PreviewMaxScale, - 1 down to 1; the preview is redrawn on a change.
void ZoomPreview(EditorState& s, int delta);

}  // namespace zed::editor
