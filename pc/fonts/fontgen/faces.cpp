#include "pc/fonts/fontgen/faces.h"

namespace fontgen {

// Hershey capitals stand on y -12..9 with the baseline at 9; parentheses and descenders reach
// -16..16, the script tails 21. The scales are set by the places the programs write into:
//  - Small 5 writes the key legend, one line per 15 pixels: the parentheses, the tallest glyphs,
//    must leave a blank pixel row between lines, and the longest entry must stay inside a
//    111-pixel column; Small 0 writes "Version" under the logo.
//  - Gothic 3 writes numbers into 16-pixel-high boxes whose bar starts 6 pixels below the text
//    position, hence the cell top well above the tallest glyph; Gothic 0 and 1 write the
//    viewer's panel lines 35 pixels apart and the title between two of them.
//  - Script 7 writes the big logo letters, Script 5 the version number beside them.
// The sizes nobody uses grow on from there so that every size is larger than the one before.
const std::vector<LinkedFace>& LinkedFaces() {
  static const std::vector<LinkedFace> faces = {
      {"SmallFontImage", "futural.jhf",
       {2, -16, {350, 363, 375, 388, 400, 410, 500, 600, 700, 850, 1000}}},
      {"GothicFontImage", "gothiceng.jhf",
       {4, -21, {600, 633, 667, 700, 800, 900, 1000, 1200, 1400, 1700, 2000}}},
      {"ScriptFontImage", "scripts.jhf",
       {5, -21, {400, 500, 600, 750, 900, 1100, 1400, 1700, 2000, 2400, 2800}}},
  };
  return faces;
}

}  // namespace fontgen
