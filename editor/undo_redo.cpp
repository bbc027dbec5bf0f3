/*
 * Brackets each change to the picture between opening and closing a step in s.History, and replays
 * steps for undo and redo. Each function that opens a step unconditionally, or moves through the
 * history, calls EndStep first, so a step still open is closed before the next begins.
 * Whole-picture steps also carry the pixels of the name and size boxes, read from the screen at
 * both ends; cell steps carry none.
 */
#include "editor/undo_redo.h"

#include <span>
#include <vector>

#include "editor/announcements.h"
#include "editor/file_command_steps.h"
#include "editor/key_bindings.h"
#include "editor/rendering.h"
#include "editor/screen_layout.h"
#include "editor/view_geometry.h"
#include "pc/graph.h"

namespace zed::editor {
namespace {

// The boxes are kept as pixels, so an undo shows them exactly as they were, echo remnants of a
// typed size included.
constexpr int kBandWidth = kBoxesBand.x2 - kBoxesBand.x1 + 1;
// Rows 86..160 give 75, and columns 782..1023 give 242, so one capture takes 18150 bytes.
constexpr int kBandHeight = kBoxesBand.y2 - kBoxesBand.y1 + 1;

std::vector<std::uint8_t> ReadBoxes() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kBandWidth * kBandHeight));
  for (int row = 0; row < kBandHeight; ++row)
    pc::GetImageRow(kBoxesBand.x1, kBoxesBand.y1 + row,
                    std::span(pixels).subspan(static_cast<std::size_t>(row * kBandWidth), kBandWidth));
  return pixels;
}

// Pixels of any other length, an empty span included, leave the screen untouched.
void PutBoxes(std::span<const std::uint8_t> pixels) {
  if (pixels.size() != static_cast<std::size_t>(kBandWidth * kBandHeight)) return;
  for (int row = 0; row < kBandHeight; ++row)
    pc::PutImageRow(kBoxesBand.x1, kBoxesBand.y1 + row,
                    pixels.subspan(static_cast<std::size_t>(row * kBandWidth), kBandWidth));
}

void ShowRestored(EditorState& s, const PictureHistory::Restored& restored) {
  if (restored.kind == StepKind::Cells) {
    RepaintCells(s);
    return;
  }
  PutBoxes(restored.snapshot->boxPixels);
  ShowTitle(s);
  // The position of the last poll: the range for the new size pulls the driver's position
  // inside, and the cell under it is where the next poll would put the cursor anyway.
  const std::uint16_t mouseX = s.MouseRegs.CX, mouseY = s.MouseRegs.DX;
  // This call overwrites CX and DX with the range limits, so the position has to be copied out
  // before it.
  SetMouseRange(s, s.MouseRegs);
  // With 10 units a cell and a restored width of 20, a mouseX of 399 gives 39 + 1 = 40, clamped to
  // 20.
  s.CursorX = MouseToCell(mouseX, s.MouseStep, s.PicWidth);
  s.CursorY = MouseToCell(mouseY, s.MouseStep, s.PicHeight);
  DrawEditArea(s, EditAreaMode::Whole);
  DrawPreview(s);
}

}  // namespace

void BeginKeyStep(EditorState& s) {
  EndStep(s);
  switch (UndoKindOfKey(s.LastKey)) {
    case UndoKind::None:
    case UndoKind::Save:
      return;
    case UndoKind::WholePicture:
      s.History.Open(s, StepKind::WholePicture, ReadBoxes());
      return;
    case UndoKind::Cells:
      s.History.Open(s, StepKind::Cells);
      return;
  }
}

void BeginWholePictureStep(EditorState& s) {
  EndStep(s);
  s.History.Open(s, StepKind::WholePicture, ReadBoxes());
}

void TrackStroke(EditorState& s, std::uint8_t buttons) {
  // Only bits 0 and 1 count: a value of 4 is not painting, and going from 1 to 2 between polls
  // keeps the same step open.
  const bool painting = (buttons & 3) != 0;
  if (painting && !s.History.IsOpen()) s.History.Open(s, StepKind::Cells);
  if (!painting && s.History.IsOpen()) EndStep(s);
}

void EndStep(EditorState& s) {
  if (!s.History.IsOpen()) return;
  // The kind given at opening decides whether the boxes are read again, now showing the state
  // after the change.
  if (s.History.OpenKind() == StepKind::WholePicture)
    s.History.Close(s, ReadBoxes());
  else
    s.History.Close(s);
}

bool UndoStep(EditorState& s) {
  EndStep(s);
  const auto restored = s.History.Undo(s);
  if (restored) {
    ShowRestored(s, *restored);
    AnnounceCommand("Undone");
  }
  return restored.has_value();
}

bool RedoStep(EditorState& s) {
  EndStep(s);
  const auto restored = s.History.Redo(s);
  if (restored) {
    ShowRestored(s, *restored);
    AnnounceCommand("Redone");
  }
  return restored.has_value();
}

}  // namespace zed::editor
