/*
 * Turns the difference between two states of the picture into undo steps. Open copies the state
 * before a change into pending_; Close compares that copy with the state after it, through
 * CellStep or WholeStep, and hands a real difference to Keep, which appends it and trims the
 * oldest steps. Undo and Redo write one side of a step back and move done_, the boundary in steps_
 * between the two. bytes_ stays the sum of the kept steps' sizes.
 */
#include "editor/picture_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/editor_state.h"
#include "editor/view_geometry.h"

namespace zed::editor {
namespace {

// Compares one column in a single call, from row 1 since cells count from 1. The length is in
// bytes, so this relies on one-byte cells.
bool ColumnsEqual(const picture::CellGrid& a, const picture::CellGrid& b, int x) {
  return std::memcmp(&a[x][1], &b[x][1], picture::kMaxSide) == 0;
}

bool GridsEqual(const picture::CellGrid& a, const picture::CellGrid& b) {
  for (int x = 1; x <= picture::kMaxSide; ++x)
    if (!ColumnsEqual(a, b, x)) return false;
  return true;
}

// Counts capacity, the memory really held. The grid is left out because both sides may share one;
// WholeStep adds it.
std::size_t SnapshotBytes(const PictureSnapshot& side) {
  return side.boxPixels.capacity() + side.fileName.capacity();
}

}  // namespace

PictureHistory::PictureHistory(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(std::max<std::size_t>(maxSteps, 1)),
      maxBytes_(maxBytes),
      pending_(std::make_unique<Pending>()) {}

// Opening again before Close replaces the noted state, so only the latest one is compared.
void PictureHistory::Open(const EditorState& s, StepKind kind, std::vector<std::uint8_t> boxPixels) {
  pending_->kind = kind;
  pending_->grid = s.PictureGrid;
  pending_->width = s.PicWidth;
  pending_->height = s.PicHeight;
  pending_->previewScale = s.PreviewScale;
  pending_->fileName = s.FileName;
  pending_->boxPixels = std::move(boxPixels);
  open_ = true;
}

StepKind PictureHistory::OpenKind() const { return pending_->kind; }

void PictureHistory::Close(const EditorState& s, std::vector<std::uint8_t> boxPixels) {
  if (!open_) return;
  open_ = false;
  std::optional<Step> step = pending_->kind == StepKind::Cells
                                 ? CellStep(s.PictureGrid)
                                 : WholeStep(s, std::move(boxPixels));
  if (step) Keep(std::move(*step));
}

std::optional<PictureHistory::Step> PictureHistory::CellStep(const picture::CellGrid& now) const {
  const picture::CellGrid& before = pending_->grid;
  Step step{StepKind::Cells, {}, nullptr};
  for (int x = 1; x <= picture::kMaxSide; ++x) {
    if (ColumnsEqual(before, now, x)) continue;
    for (int y = 1; y <= picture::kMaxSide; ++y)
      if (before[x][y] != now[x][y])
        step.cells.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                              before[x][y], now[x][y]});
  }
  if (step.cells.empty()) return std::nullopt;
  // The size below is reckoned from capacity, so spare room would count against the limit.
  step.cells.shrink_to_fit();
  step.bytes = sizeof(Step) + step.cells.capacity() * sizeof(CellChange);
  return step;
}

std::optional<PictureHistory::Step> PictureHistory::WholeStep(const EditorState& s,
                                                              std::vector<std::uint8_t> boxPixels) {
  const Pending& p = *pending_;
  const bool cellsEqual = GridsEqual(p.grid, s.PictureGrid);
  // The preview scale is not compared: a change of zoom alone makes no step.
  if (cellsEqual && p.width == s.PicWidth && p.height == s.PicHeight && p.fileName == s.FileName)
    return std::nullopt;
  auto whole = std::make_unique<WholeChange>();
  whole->before = {std::make_shared<const picture::CellGrid>(p.grid), p.width, p.height, p.previewScale,
                   p.fileName, p.boxPixels};
  whole->after = {cellsEqual ? whole->before.grid : std::make_shared<const picture::CellGrid>(s.PictureGrid),
                  s.PicWidth, s.PicHeight, s.PreviewScale, s.FileName, std::move(boxPixels)};
  const std::size_t grids = cellsEqual ? 1 : 2;
  const std::size_t bytes = sizeof(Step) + sizeof(WholeChange) + grids * sizeof(picture::CellGrid) +
                            SnapshotBytes(whole->before) + SnapshotBytes(whole->after);
  return Step{StepKind::WholePicture, {}, std::move(whole), bytes};
}

void PictureHistory::Keep(Step step) {
  // Redoable steps go first, their bytes subtracted while they still exist. With 5 steps and done_
  // at 3, steps_[3] and steps_[4] go, the new step becomes steps_[3] and done_ ends at 4.
  for (std::size_t i = done_; i < steps_.size(); ++i) bytes_ -= steps_[i].bytes;
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  // The newest step stays whatever it takes: it is the one a user is most likely to take back.
  while (steps_.size() > 1 && (steps_.size() > maxSteps_ || bytes_ > maxBytes_)) {
    bytes_ -= steps_.front().bytes;
    steps_.pop_front();
    // Every index moves down by one with the front gone, so done_ must follow to stay at the end.
    --done_;
    ++dropped_;
  }
}

void PictureHistory::Apply(EditorState& s, const PictureSnapshot& side) {
  s.PictureGrid = *side.grid;
  s.PicWidth = side.width;
  s.PicHeight = side.height;
  s.FileName = side.fileName;
  // Needs the size set above, and must come before the clamp, which reads the PreviewMaxScale
  // belonging to that size.
  RecomputeGeometry(s);
  // The zoom as it was then, not the largest one a new geometry starts with.
  s.PreviewScale = std::clamp<std::uint8_t>(side.previewScale, 1, s.PreviewMaxScale);
}

std::optional<PictureHistory::Restored> PictureHistory::Undo(EditorState& s) {
  if (done_ == 0) return std::nullopt;
  // With done_ at 3 this takes steps_[2] and leaves 2, so a Redo next takes the same step.
  const Step& step = steps_[--done_];
  if (step.kind == StepKind::Cells) {
    for (const CellChange& c : step.cells) s.PictureGrid[c.x][c.y] = c.before;
    return Restored{StepKind::Cells, nullptr};
  }
  Apply(s, step.whole->before);
  // The pointer leads into the kept step: it holds only until Keep drops that step.
  return Restored{StepKind::WholePicture, &step.whole->before};
}

std::optional<PictureHistory::Restored> PictureHistory::Redo(EditorState& s) {
  if (done_ == steps_.size()) return std::nullopt;
  const Step& step = steps_[done_++];
  if (step.kind == StepKind::Cells) {
    for (const CellChange& c : step.cells) s.PictureGrid[c.x][c.y] = c.after;
    return Restored{StepKind::Cells, nullptr};
  }
  Apply(s, step.whole->after);
  return Restored{StepKind::WholePicture, &step.whole->after};
}

}  // namespace zed::editor
