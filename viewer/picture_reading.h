#pragma once
// The viewer's reading of its picture file: title and sizes as they stand, the cells into
// ViewCells, and which colours occur among them.
#include "dos/dos_file.h"
#include "viewer/viewer_state.h"

namespace zed::viewer {

enum class ViewRead {
  Read,        // the picture is in ViewerState
  CannotOpen,  // nothing changed
  // A key (or a closed window) came while a file of huge claimed size was still being read: it
  // ends the viewer, as it would once the picture was shown.
  Interrupted,
};

// Opens ViewFileName for reading in `file`; CannotOpen, with nothing changed, when it cannot be
// opened (`file` then says why). Otherwise reads the title, the sizes and the width x height cells, notes every colour read in
// ColorSeen, counts them into UsedColors and closes the file.
//
// Sizes far beyond the grid, up to 2147483647 each, take no longer than the file's data is:
// the cells are read only while the file has bytes (a hole of a sparse file is skipped, not
// read), every cell after its end has colour 26 without being read, and once every colour has
// been seen past the grid's share nothing more is read. Only cells the grid holds are stored. A
// reading that still takes long watches the input meanwhile.
ViewRead ReadViewPicture(ViewerState& s, pc::DosFile& file);

// The number of colours whose ColorSeen is 1.
std::int32_t CountUsedColors(const ViewerState& s);

}  // namespace zed::viewer
