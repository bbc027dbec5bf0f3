#pragma once
// zedconv --info: what the viewer shows of a file, for scripts. A picture or clipboard file is
// read as the viewer reads it (its sizes as they stand, every colour among its cells counted);
// an image gives the statistics of the picture zedconv would make of it.
#include <cstdint>
#include <string>

#include "dos/dos_file.h"
#include "picture/statistics_text.h"
#include "zedconv/file_format.h"

namespace zed::conv {

struct FileInfo {
  std::string file;  // the name as given (UTF-8)
  FileFormat format = FileFormat::Picture;
  picture::PictureStatistics statistics;  // the shown name in code page 866
  std::string title;                      // line 1 (code page 866); none for an image
  // An image: its sides in pixels and the pixels a cell's side was taken from.
  int imageWidth = 0, imageHeight = 0, scale = 1;
};

struct Described {
  std::string error;  // empty when `info` holds the file's statistics
  FileInfo info;
};

// `file` has just been opened for reading as `dosName` (`given` is the name as the user wrote
// it); images are taken at `scale` (0: as zedconv guesses). Closes the file.
Described Describe(pc::DosFile& file, const std::string& given, const std::string& dosName,
                   int scale);

// The viewer's panel lines, one a line, with the format after the name and the title on its
// line; control characters of the name and the title shown as "?".
std::string InfoText(const FileInfo& info);
// One JSON object, on one line.
std::string InfoJson(const FileInfo& info);

}  // namespace zed::conv
