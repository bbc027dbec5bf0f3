#pragma once
// A picture file as an image for other programs' image loaders (gdk-pixbuf's, Qt's): one pixel
// per cell, each the cell's palette colour, read by the programs' own reader with its tolerance
// and its limits. Neither a machine nor a window: a loader is a shared object loaded into any
// program, so nothing here throws past DecodePicture or keeps state between files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zed::loaders {

// What names the format to the image libraries.
inline constexpr const char* kMimeType = "image/x-zedcells-picture";
// Every file the editor writes starts so (its identification line, ver 2.3; the clipboard's
// 2.1): what a loader looks for when it is handed bytes without a name.
inline constexpr std::string_view kSignature = "ZEDcells 256 colors picture, ver 2.";

// The bytes a loader is fed, piece by piece. Only what a reading can reach is kept, so a huge
// or endless file costs no more memory than the largest picture's.
class PictureBytes {
 public:
  void Append(std::span<const std::uint8_t> piece);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // Enough is held: whatever comes later changes nothing.
  bool Full() const;

 private:
  std::vector<std::uint8_t> bytes_;
};

struct PictureImage {
  int width = 0, height = 0;
  // width x height indices of the programs' palette (pc::DefaultPalette), row by row from the
  // top, each row from the left.
  std::vector<std::uint8_t> indices;
  // Why the file is no picture, in words a user reads in an image viewer; empty when it is one.
  std::string error;

  bool loaded() const { return error.empty(); }
  const std::uint8_t* Row(int y) const { return indices.data() + static_cast<std::size_t>(y) * width; }
};

// The picture as the editor loads it: the sizes it settles, colour 26 for cells a short file
// lacks, a refusal of what it refuses. Never throws (a want of memory is an error too).
PictureImage DecodePicture(std::span<const std::uint8_t> file);

}  // namespace zed::loaders
