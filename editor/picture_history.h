#pragma once
// The picture's history, for undo and redo. A step keeps only what it changed: the cells with
// their colours before and after, or, for the commands that replace the picture or its size
// (New, Load As, Format), the whole picture with its size, name and what its name and size
// boxes showed. Beyond the step or memory limit the oldest steps are dropped.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_model.h"

namespace zed::editor {

struct EditorState;

enum class StepKind : std::uint8_t {
  Cells,         // cells changed in place: a stroke, F2, the rectangle tools, a paste
  WholePicture,  // the picture replaced or resized
};

// One cell a step changed, with its colour before and after the step.
struct CellChange {
  std::uint8_t x, y, before, after;
};

// The picture as a whole-picture step puts it back. Steps that change no cell (Format) share
// one grid between their two sides.
struct PictureSnapshot {
  std::shared_ptr<const picture::CellGrid> grid;
  std::uint8_t width = 0, height = 0, previewScale = 0;
  std::string fileName;
  std::vector<std::uint8_t> boxPixels;  // the name and size boxes as they stood on the screen
};

class PictureHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  explicit PictureHistory(std::size_t maxSteps = kMaxSteps, std::size_t maxBytes = kMaxBytes);

  // Notes the picture as it is before a change that may follow. `boxPixels` only matter for a
  // whole-picture step.
  void Open(const EditorState& s, StepKind kind, std::vector<std::uint8_t> boxPixels = {});
  bool IsOpen() const { return open_; }
  StepKind OpenKind() const;

  // Keeps what changed since Open as a step; nothing when nothing changed. A step kept after
  // undoing drops the steps that could have been redone.
  void Close(const EditorState& s, std::vector<std::uint8_t> boxPixels = {});

  // What an undo or redo put back. For a whole picture, the side now in place, whose boxes the
  // caller shows again.
  struct Restored {
    StepKind kind;
    const PictureSnapshot* snapshot;  // null for cells
  };

  // Puts the picture back as it was before the last step (after the next undone one), with
  // its size, name, geometry and preview scale; nothing when there is none. The cursor, the
  // mouse range and the screen are the caller's.
  std::optional<Restored> Undo(EditorState& s);
  std::optional<Restored> Redo(EditorState& s);

  std::size_t UndoCount() const { return done_; }
  std::size_t RedoCount() const { return steps_.size() - done_; }
  // Steps dropped so far to keep within the limits: undoing everything gives the start
  // picture only while this is 0.
  std::size_t DroppedCount() const { return dropped_; }
  // What the kept steps take, by the history's own reckoning.
  std::size_t MemoryBytes() const { return bytes_; }

 private:
  struct WholeChange {
    PictureSnapshot before, after;
  };
  struct Step {
    StepKind kind;
    std::vector<CellChange> cells;
    std::unique_ptr<WholeChange> whole;
    std::size_t bytes = 0;
  };
  struct Pending {
    StepKind kind;
    picture::CellGrid grid;
    std::uint8_t width, height, previewScale;
    std::string fileName;
    std::vector<std::uint8_t> boxPixels;
  };

  std::optional<Step> CellStep(const picture::CellGrid& now) const;
  std::optional<Step> WholeStep(const EditorState& s, std::vector<std::uint8_t> boxPixels);
  void Keep(Step step);
  static void Apply(EditorState& s, const PictureSnapshot& side);

  std::size_t maxSteps_, maxBytes_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are undoable, the rest redoable
  std::size_t bytes_ = 0;
  std::size_t dropped_ = 0;
  std::unique_ptr<Pending> pending_;  // allocated once: a step opens for every key
  bool open_ = false;
};

}  // namespace zed::editor
