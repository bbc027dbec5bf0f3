#pragma once
// The input, opened as the programs open a file and read as a stream, never whole: a picture
// file as the editor reads it (its lines and the cells it keeps, whatever the file's length), an
// image as its reader asks for the bytes (zedconv/image_source.h).
#include <cstdint>
#include <optional>
#include <string>

#include "dos/dos_file.h"
#include "dos/open_failure.h"
#include "zedconv/file_format.h"

namespace zed::conv {

// What a user is told of a name the programs will not follow, reading or writing: the editor's
// and the viewer's words.
inline constexpr const char* kForeignLinkText = pc::kForeignLinkText;

// An input whose reading failed after it was opened, with the system's reason when it gave one.
inline std::string ReadFailureText(int error) {
  return error != 0 ? "could not be read to its end: " + pc::ErrnoText(error) : "could not be read to its end";
}

// What the file just opened is, by its first bytes, and the file back at its start; nothing
// when it cannot be read (the file then says why).
inline std::optional<FileFormat> FormatOfFile(pc::DosFile& file) {
  std::uint8_t head[kFormatHeadBytes];
  const FileFormat format = FormatOfContent({head, file.ReadBytes(head)});
  if (!file.Rewind()) return std::nullopt;
  return format;
}

}  // namespace zed::conv
