#pragma once
// The file's length and the date and time it was last written, for the panel.
#include "viewer/viewer_state.h"

namespace zed::viewer {

// Opens ViewFileName once more, for reading only, takes FileBytes and FileStamp and closes it.
// A file that cannot be opened again (gone since it was read) leaves both 0.
void ReadFileStatistics(ViewerState& s);

}  // namespace zed::viewer
