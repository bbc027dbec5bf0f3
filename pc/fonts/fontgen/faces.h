#pragma once
// The three stroked faces linked into the programs: which Hershey file each comes from and
// how big each character size draws it.
#include <string>
#include <vector>

#include "pc/fonts/fontgen/font_builder.h"

namespace fontgen {

struct LinkedFace {
  std::string function;  // the accessor the generated source defines, e.g. "SmallFontImage"
  std::string file;      // Hershey file with the face's ASCII glyphs
  FaceMetrics metrics;
};

const std::vector<LinkedFace>& LinkedFaces();

// Hershey files the Cyrillic letters of every face come from (see PlaceCyrillic).
inline constexpr const char* kCyrillicAlphabetic = "cyrilc_1.jhf";
inline constexpr const char* kCyrillicPhonetic = "cyrillic.jhf";

}  // namespace fontgen
