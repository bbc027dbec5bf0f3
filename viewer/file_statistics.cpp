/*
 * Reopens the viewed file for its length and stamp, both zeroed first so an early return leaves no
 * old values.
 */
#include "viewer/file_statistics.h"

#include <algorithm>
#include <cstdint>

#include "dos/dos_file.h"

namespace zed::viewer {

void ReadFileStatistics(ViewerState& s) {
  pc::DosFile file;
  s.FileBytes = 0;
  s.FileStamp = 0;
  if (!file.OpenForReading(s.ViewFileName)) return;
  s.FileBytes = std::max<std::int64_t>(0, file.Length());
  s.FileStamp = file.Stamp();
  file.Close();
}

}  // namespace zed::viewer
